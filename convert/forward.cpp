#include "convert/forward.h"

#include "common/codepage.h"
#include "convert/codetext.h"

namespace zelvorin {
namespace {

using namespace codetext;

// One pass over the code units into a buffer of `maxPiece` units per input
// unit; `writePiece` writes the piece of one unit and returns the new end.
template <class WritePiece> QString writePieces(const QString &Smsg, qsizetype maxPiece, WritePiece writePiece)
{
    QString out = uninitializedBuffer(Smsg.size() * maxPiece + slack);
    QChar *p = out.data();
    for (const QChar unit : Smsg)
        p = writePiece(p, unit.unicode());
    finish(out, p);
    return out;
}

} // namespace

QString Txt2CodeH(const QString &Smsg, const QString &Sign, qint16 Style, ProgressBar &bar)
{
    if (Smsg.isEmpty())
        return {};
    bar.setShown(true);
    bar.setMaximum(3);
    QString result;
    if (Style == 0) {
        result = writePieces(Smsg, Sign.size() + 4, [&Sign, &codes = ansiCodes()](QChar *p, char16_t unit) {
            return putHex(putText(p, Sign), quint16(codes[unit]));
        });
    } else if (Style == 1) {
        result = writePieces(Smsg, 2 * Sign.size() + 4, [&Sign, &codes = ansiCodes()](QChar *p, char16_t unit) {
            const quint16 code = quint16(codes[unit]);
            p = putText(p, Sign);
            // A negative code is a double-byte character with four digits,
            // written as its two bytes.
            if (qint16(code) < 0) {
                p = putHexByte(p, quint8(code >> 8));
                return putHexByte(putText(p, Sign), quint8(code & 0xFF));
            }
            return putHex(p, code);
        });
    }
    bar.setValue(1);
    return result;
}

QString Txt2CodeD(const QString &Smsg, const QString &Sign, ProgressBar &bar)
{
    if (Smsg.isEmpty())
        return {};
    bar.setShown(true);
    bar.setMaximum(3);
    bar.setValue(1);
    QString result = writePieces(Smsg, Sign.size() + 6, [&Sign, &codes = ansiCodes()](QChar *p, char16_t unit) {
        return putDecimal(putText(p, Sign), codes[unit]);
    });
    bar.setValue(2);
    return result;
}

QString Asc2Uni(const QString &Smsg, const QString &Sign, ProgressBar &bar)
{
    QString result;
    if (!Smsg.isEmpty()) {
        bar.setShown(true);
        bar.setMaximum(3);
        bar.setValue(2);
        result = writePieces(Smsg, Sign.size() + 6, [&Sign](QChar *p, char16_t unit) {
            p = putText(p, Sign);
            // "00" goes in front when the unit read as signed 16 bits has a
            // magnitude below 127.
            p[0] = p[1] = QLatin1Char('0');
            p += 2 * (unit < 0x7F || unit > 0xFF81);
            return putHex(p, unit);
        });
        bar.setValue(3);
    }
    bar.setShown(false);
    return result;
}

QString Convert(const QString &Smsg, const QString &RePlace, const QString &BeRePlace, ProgressBar &bar)
{
    QString result;
    if (!Smsg.isEmpty()) {
        bar.setShown(true);
        // Only a one-unit text can equal a single code unit.
        if (BeRePlace.size() == 1) {
            const QChar target = BeRePlace.front();
            const qsizetype matches = Smsg.count(target);
            result = uninitializedBuffer(Smsg.size() + matches * (RePlace.size() - 1));
            QChar *p = result.data();
            for (const QChar unit : Smsg) {
                if (unit == target)
                    p = putText(p, RePlace);
                else
                    *p++ = unit;
            }
        } else {
            result = Smsg;
        }
        bar.setMaximum(1);
        bar.setValue(1);
    }
    bar.setShown(false);
    return result;
}

} // namespace zelvorin
