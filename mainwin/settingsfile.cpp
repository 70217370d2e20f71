#include "settingsfile.h"

#include "common/codepage.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <limits>

namespace zelvorin {
namespace {

// Positions in the line are 16-bit, so the line and the two spaces put
// around it must stay below 32,768 characters.
constexpr qsizetype MaxItemLength = 32765;

QStringList settingsFileNames()
{
    QStringList names;
    const QStringList entries = QDir::current().entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : entries) {
        if (name.compare(SettingsFileName, Qt::CaseInsensitive) == 0)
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
    for (; i < field.size() && field[i].isDigit() && field[i].unicode() < 128; ++i, ++digits) {
        if (whole > 100'000'000'000'000LL)
            return std::nullopt;
        whole = whole * 10 + (field[i].unicode() - u'0');
    }
    QString fraction;
    if (i < field.size() && field[i] == u'.') {
        for (++i; i < field.size() && field[i].isDigit() && field[i].unicode() < 128; ++i)
            fraction += field[i];
    }
    if (i != field.size() || digits + fraction.size() == 0)
        return std::nullopt;
    if (!fraction.isEmpty()) {
        const QChar first = fraction[0];
        const bool rest =
            std::any_of(fraction.cbegin() + 1, fraction.cend(), [](QChar digit) { return digit != u'0'; });
        if (first > u'5' || (first == u'5' && (rest || whole % 2 == 1)))
            ++whole;
    }
    return negative ? -whole : whole;
}

template <typename Int> std::optional<Int> parseInteger(const QString &field)
{
    const std::optional<qint64> value = roundDecimal(field);
    if (!value || *value < std::numeric_limits<Int>::min() || *value > std::numeric_limits<Int>::max())
        return std::nullopt;
    return static_cast<Int>(*value);
}

std::optional<QString> separatorField(const QString &field)
{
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
    return names.contains(SettingsFileName) ? SettingsFileName : names.first();
}

bool settingsFileExists()
{
    return !findSettingsFile().isEmpty();
}

std::optional<QString> deleteSettingsFile()
{
    for (const QString &name : settingsFileNames()) {
        QFile file(name);
        if (!file.remove())
            return file.errorString();
    }
    return std::nullopt;
}

std::optional<QString> readFirstItem(const QByteArray &content)
{
    const QString text = ansiToText(content);
    qsizetype start = 0;
    while (start < text.size() && text[start] == u' ')
        ++start;
    if (start == text.size())
        return std::nullopt;
    if (text[start] == u'"') {
        const qsizetype close = text.indexOf(u'"', start + 1);
        return text.mid(start + 1, close < 0 ? -1 : close - start - 1);
    }
    qsizetype end = start;
    while (end < text.size() && text[end] != u',' && text[end] != u'\r' && text[end] != u'\n')
        ++end;
    return text.mid(start, end - start);
}

std::optional<IniFieldArray> splitSettingsLine(const QString &item)
{
    if (item.size() > MaxItemLength)
        return std::nullopt;
    IniFieldArray fields;
    fields[0] = u' ' + item + u' ';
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

bool parseSettingsFields(const IniFieldArray &fields, SettingsRecord &record)
{
    const std::optional<qint16> picStyle = parseInt16(fields[1]);
    if (!picStyle)
        return false;
    record.PicStyle = *picStyle;
    record.PicStyleTemp = record.PicStyle;
    record.PicPath = fields[2];
    record.PicPathTemp = record.PicPath;
    const std::optional<qint16> iconSpeed = parseInt16(fields[3]);
    if (!iconSpeed)
        return false;
    record.IconSpeed = *iconSpeed;
    QString *const separators[] = {&record.SignNumH, &record.SignNumD, &record.SignUni};
    for (int i = 0; i < 3; ++i) {
        const std::optional<QString> separator = separatorField(fields[4 + i]);
        if (!separator)
            return false;
        *separators[i] = *separator;
    }
    const std::optional<qint16> setTop = parseInt16(fields[7]);
    if (!setTop)
        return false;
    record.SetTop = *setTop;
    const std::optional<qint16> setNumH = parseInt16(fields[8]);
    if (!setNumH)
        return false;
    record.SetNumH = *setNumH;
    return record.PicStyle != 0 && record.IconSpeed != 0;
}

} // namespace zelvorin
