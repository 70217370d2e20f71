/*
 * Reads the one-line settings file the way start-up takes it. readSettingsFile loads at most
 * MaxSettingsFileBytes, readFirstItem decodes the bytes and takes the first delimited item,
 * splitSettingsLine breaks it into up to sixteen fields, and parseSettingsFields fills the record
 * from fields 1 to 8. readSettings then runs the remaining checks in start-up's order, and each
 * refusal names its step and field. Every number goes through one decimal parse that rounds halves
 * to even, then a range check for its width.
 */
#include "settingsfile.h"

#include "common/codepage.h"
#include "common/wholefile.h"
#include "ui/colors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <limits>
#include <unistd.h>

namespace zelvorin {
namespace {

// Every file of the current directory, hidden and system ones included, whose name equals IniPath
// ignoring case, in name order; a case-sensitive file system can hold several.
QStringList settingsFileNames()
{
    QStringList names;
    const QStringList entries = QDir::current().entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : entries) {
        if (name.compare(IniPath, Qt::CaseInsensitive) == 0)
            names << name;
    }
    return names;
}

// The integer nearest to a decimal number, a half going to the even
// neighbour; nothing for a text that is no number or too large for 64 bits.
std::optional<qint64> roundDecimal(const QString &field)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < field.size() && (field[i] == u'+' || field[i] == u'-'))
        negative = field[i++] == u'-';
    qint64 whole = 0;
    int digits = 0;
    // Only ASCII digits count: isDigit alone would also accept other scripts' digits, whose code
    // minus '0' is not their value.
    for (; i < field.size() && field[i].isDigit() && field[i].unicode() < 128; ++i, ++digits) {
        // Checked before multiplying, so whole * 10 + 9 stays far inside 64 bits; anything past
        // 10^14 is beyond every width parsed here anyway.
        if (whole > 100'000'000'000'000LL)
            return std::nullopt;
        whole = whole * 10 + (field[i].unicode() - u'0');
    }
    QString fraction;
    if (i < field.size() && field[i] == u'.') {
        for (++i; i < field.size() && field[i].isDigit() && field[i].unicode() < 128; ++i)
            fraction += field[i];
    }
    // Anything left over, such as a second dot, a space or a letter, refuses the field, as does a
    // text without a single digit: "5." and ".5" pass, "." and "-" do not.
    if (i != field.size() || digits + fraction.size() == 0)
        return std::nullopt;
    // Halves go to the even neighbour: "2.5" stays 2, "3.5" becomes 4, "2.51" becomes 3 because a
    // later digit is not zero, and "2.6" becomes 3.
    if (!fraction.isEmpty()) {
        const QChar first = fraction[0];
        const bool rest =
            std::any_of(fraction.cbegin() + 1, fraction.cend(), [](QChar digit) { return digit != u'0'; });
        if (first > u'5' || (first == u'5' && (rest || whole % 2 == 1)))
            ++whole;
    }
    // The sign is applied after rounding the magnitude, so rounding is symmetric: "-2.5" gives -2,
    // "-3.5" gives -4.
    return negative ? -whole : whole;
}

// Rounding comes before the range check, so for qint16 "32767.4" gives 32767 while "32767.5"
// rounds to 32768 and is refused.
template <typename Int> std::optional<Int> parseInteger(const QString &field)
{
    const std::optional<qint64> value = roundDecimal(field);
    if (!value || *value < std::numeric_limits<Int>::min() || *value > std::numeric_limits<Int>::max())
        return std::nullopt;
    return static_cast<Int>(*value);
}

std::optional<QString> separatorField(const QString &field)
{
    // A negative code is kept as its unsigned 16-bit pattern: -1 goes to ansiChar as 65535.
    const std::optional<qint16> code = parseInt16(field);
    if (!code)
        return std::nullopt;
    return ansiChar(static_cast<quint16>(*code));
}

} // namespace

QString findSettingsFile()
{
    const QStringList names = settingsFileNames();
    if (names.isEmpty())
        return {};
    // The exact name wins when it exists; otherwise the first case variant in name order.
    return names.contains(IniPath) ? IniPath : names.first();
}

std::optional<QString> deleteSettingsFile()
{
    // Stops at the first name that cannot be unlinked; the variants before it stay deleted.
    for (const QString &name : settingsFileNames()) {
        if (::unlink(QFile::encodeName(name).constData()) != 0)
            return fileErrorReason(errno);
    }
    return std::nullopt;
}

std::optional<QString> readFirstItem(const QByteArray &content)
{
    const QString text = ansiToText(content);
    qsizetype start = 0;
    while (start < text.size() && text[start] == u' ')
        ++start;
    // Empty content or only spaces give nothing, but a line starting with a comma or a line break
    // gives an empty item. Tabs are not skipped.
    if (start == text.size())
        return std::nullopt;
    if (text[start] == u'"') {
        const qsizetype close = text.indexOf(u'"', start + 1);
        // An unclosed quote takes the rest of the text, line breaks included, because mid with -1
        // runs to the end.
        return text.mid(start + 1, close < 0 ? -1 : close - start - 1);
    }
    qsizetype end = start;
    while (end < text.size() && text[end] != u',' && text[end] != u'\r' && text[end] != u'\n')
        ++end;
    return text.mid(start, end - start);
}

std::optional<IniFieldArray> splitSettingsLine(const QString &item)
{
    // The cap keeps the spaced line at 32,767 characters at most.
    if (item.size() > MaxLineLength)
        return std::nullopt;
    IniFieldArray fields;
    fields[0] = u' ' + item + u' ';
    // Runs of spaces count as one separator. With fewer than sixteen parts, the remaining fields
    // stay empty and fail when parsed.
    const QStringList parts = fields[0].split(u' ', Qt::SkipEmptyParts);
    if (parts.size() > 16)
        return std::nullopt;
    for (qsizetype i = 0; i < parts.size(); ++i)
        fields[i + 1] = parts[i];
    return fields;
}

std::optional<qint16> parseInt16(const QString &field)
{
    return parseInteger<qint16>(field);
}

std::optional<qint32> parseInt32(const QString &field)
{
    return parseInteger<qint32>(field);
}

std::optional<SettingsRefusal> parseSettingsFields(const IniFieldArray &fields, SettingsRecord &record)
{
    const auto refuse = [](int field) { return SettingsRefusal{SettingsStep::Parse, field}; };
    const std::optional<qint16> picStyle = parseInt16(fields[1]);
    if (!picStyle)
        return refuse(1);
    record.PicStyle = *picStyle;
    // The pending copies start out equal to the parsed background.
    record.PicStyleTemp = record.PicStyle;
    record.PicPath = fields[2];
    record.PicPathTemp = record.PicPath;
    const std::optional<qint16> iconSpeed = parseInt16(fields[3]);
    if (!iconSpeed)
        return refuse(3);
    record.IconSpeed = *iconSpeed;
    // Fields 4, 5 and 6 fill SignNumH, SignNumD and SignUni in that order.
    QString *const separators[] = {&record.SignNumH, &record.SignNumD, &record.SignUni};
    for (int i = 0; i < 3; ++i) {
        const std::optional<QString> separator = separatorField(fields[4 + i]);
        if (!separator)
            return refuse(4 + i);
        *separators[i] = *separator;
    }
    const std::optional<qint16> setTop = parseInt16(fields[7]);
    if (!setTop)
        return refuse(7);
    record.SetTop = *setTop;
    const std::optional<qint16> setNumH = parseInt16(fields[8]);
    if (!setNumH)
        return refuse(8);
    record.SetNumH = *setNumH;
    // These checks run only after all eight fields have parsed, so a zero PicStyle with a bad
    // field 8 is refused at Parse for field 8, not here.
    if (record.PicStyle == 0)
        return SettingsRefusal{SettingsStep::EarlyCheck, 1};
    if (record.IconSpeed == 0)
        return SettingsRefusal{SettingsStep::EarlyCheck, 3};
    return std::nullopt;
}

SettingsReading readSettings(const QByteArray &content, const SettingsRecord &record)
{
    SettingsReading read;
    read.record = record;
    // Returns a copy of the reading with the refusal set, keeping what earlier steps filled in.
    const auto refused = [&read](SettingsStep step, int field) {
        read.refusal = SettingsRefusal{step, field};
        return read;
    };
    const std::optional<QString> item = readFirstItem(content);
    if (!item)
        return refused(SettingsStep::Read, 0);
    const std::optional<IniFieldArray> fields = splitSettingsLine(*item);
    if (!fields)
        return refused(SettingsStep::Split, 0);
    read.fields = *fields;
    read.refusal = parseSettingsFields(read.fields, read.record);
    if (read.refusal)
        return read;

    // The rest is checked where start-up applies it, in the same order.
    const SettingsRecord &r = read.record;
    // PicPath goes through the same rounding parse: "2.5" names picture 2, while "3.5" rounds to 4
    // and is refused.
    if (r.PicStyle == 1 && !builtInPictureNumber(r.PicPath))
        return refused(SettingsStep::Background, 2);
    // Kind 3 and any other nonzero kind pass without a picture check.
    if (r.PicStyle == 2) {
        read.picture = loadPicture(r.PicPath);
        if (read.picture.isNull())
            return refused(SettingsStep::Background, 2);
    }
    const auto isCheckState = [](qint16 state) { return state >= 0 && state <= 2; };
    if (!isCheckState(r.SetTop))
        return refused(SettingsStep::Topmost, 7);
    // A negative interval stops here before the range check: -5 fails at IconTimer, 2001 at
    // SpeedBar, and 0 was already refused at EarlyCheck.
    if (r.IconSpeed < 0)
        return refused(SettingsStep::IconTimer, 3);
    if (r.IconSpeed < IconSpeedMin || r.IconSpeed > IconSpeedMax)
        return refused(SettingsStep::SpeedBar, 3);
    if (!isCheckState(r.SetNumH))
        return refused(SettingsStep::SplitOption, 8);
    // Colours are kept up to the first failing field, so a bad field 12 leaves three colours, from
    // fields 9 to 11.
    for (int field = 9; field <= 16; ++field) {
        const std::optional<qint32> number = parseInt32(read.fields[field]);
        if (!number || !isColorNumber(*number))
            return refused(SettingsStep::Colours, field);
        read.colours.push_back(*number);
    }
    return read;
}

SettingsReading readSettingsFile(const QString &path, const SettingsRecord &record)
{
    // A file that cannot be read counts as an empty one: refused before
    // anything of it is used.
    const WholeFileRead file = readWholeFile(path, MaxSettingsFileBytes);
    // The empty bytes make readFirstItem find no item, which refuses the file at Read with field
    // 0.
    return readSettings(file.bytes.value_or(QByteArray()), record);
}

std::optional<int> builtInPictureNumber(const QString &path)
{
    // Uses the same rounding parse as the fields, so "1.4" names picture 1.
    const std::optional<qint16> number = parseInt16(path);
    if (!number || *number < 1 || *number > 3)
        return std::nullopt;
    return *number;
}

QImage loadPicture(const QString &path)
{
    // A FIFO or a device under a picture's name would block or never end.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    // A regular file that does not decode as a picture gives a null image, which readSettings
    // takes as a Background refusal.
    return QImage(path);
}

} // namespace zelvorin
