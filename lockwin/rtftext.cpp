#include "lockwin/rtftext.h"

#include "common/codepage.h"
#include "lockwin/johab.h"

#include <QByteArray>
#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace zelvorin {
namespace {

constexpr int systemCodePage = 936;

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

enum class Destination {
    None,       // an ordinary control word, or one this reader does not know
    BodyText,   // a destination whose text is part of what the document shows
    NoBodyText, // left out whole
    FontTable,
    Note, // a footnote or an endnote
};

// The destinations of the RTF format. Those that hold body text are named
// apart; every other destination is left out whole, so a group that only
// describes the document (its generator, index entries, bookmarks, variables,
// themes, mail merge, math properties...) never shows up among its words.
Destination destinationOf(std::string_view word)
{
    static constexpr std::string_view bodyText[] = {
        "do",     "dptxbxtext", "field", "fldrslt", "listtext", "nesttableprops",
        "pntext", "result",     "shp",   "shpgrp",  "shpinst",  "shptxt",
        "upr", // its first part is the text, its "\*\ud" part the same text again
    };
    static const std::unordered_set<std::string_view> noBodyText = [] {
        // The document's information, properties and variables.
        static constexpr std::string_view information[] = {
            "author",   "buptim",    "category",  "comment",       "company",  "creatim",   "doccomm",
            "docvar",   "generator", "hlinkbase", "info",          "keywords", "linkval",   "manager",
            "nextfile", "operator",  "printim",   "propname",      "revtim",   "staticval", "subject",
            "template", "title",     "userprops", "windowcaption",
        };
        // Its fonts, colours, styles and themes.
        static constexpr std::string_view looks[] = {
            "background",      "colorschememapping",
            "colortbl",        "defchp",
            "defpap",          "falt",
            "fchars",          "fname",
            "fontemb",         "fontfile",
            "latentstyles",    "lchars",
            "lsdlockedexcept", "panose",
            "stylesheet",      "themedata",
        };
        // Its files, settings, protection and revisions.
        static constexpr std::string_view settings[] = {
            "datastore",       "file",      "filetbl",   "gridtbl",       "keycode",
            "oldcprops",       "oldpprops", "oldsprops", "oldtprops",     "password",
            "passwordhash",    "pgdsctbl",  "pgp",       "pgptbl",        "private",
            "protusertbl",     "revtbl",    "rsidtbl",   "wgrffmtfilter", "writereservation",
            "writereservhash", "xmlnstbl",
        };
        // Note separators, headers and footers, annotations, bookmarks, protected ranges, index and contents entries.
        static constexpr std::string_view aside[] = {
            "aftncn",    "aftnsep",     "aftnsepc", "annotation", "atnauthor", "atndate",   "atnicn",
            "atnid",     "atnparent",   "atnref",   "atntime",    "atrfend",   "atrfstart", "bkmkend",
            "bkmkstart", "factoidname", "footer",   "footerf",    "footerl",   "footerr",   "ftncn",
            "ftnsep",    "ftnsepc",     "header",   "headerf",    "headerl",   "headerr",   "protend",
            "protstart", "pxe",         "rxe",      "tc",         "txe",       "xe",
        };
        // Field instructions, form fields and links; pictures, objects and the properties of shapes; what a reader of
        // nested tables does not need.
        static constexpr std::string_view hidden[] = {
            "blipuid",    "datafield", "ebcend",  "ebcstart",   "ffdeftext",    "ffentrymcr", "ffexitmcr", "ffformat",
            "ffhelptext", "ffl",       "ffname",  "ffstattext", "fldinst",      "fldtype",    "formfield", "hl",
            "hlfr",       "hlloc",     "hlsrc",   "hsv",        "nonesttables", "nonshppict", "objalias",  "objclass",
            "objdata",    "object",    "objname", "objsect",    "objtime",      "oleclsid",   "picprop",   "pict",
            "shppict",    "shprslt",   "sn",      "sp",         "sv",           "svb",
        };
        // List and numbering definitions (the text of a number itself is in "listtext" or "pntext").
        static constexpr std::string_view lists[] = {
            "levelnumbers", "leveltext",    "lfolevel",          "list",        "listlevel",
            "listname",     "listoverride", "listoverridetable", "listpicture", "liststylename",
            "listtable",    "pn",           "pnseclvl",          "pntxta",      "pntxtb",
        };
        // Mail merge.
        static constexpr std::string_view mailMerge[] = {
            "mailmerge",        "mmaddfieldname", "mmconnectstr",    "mmconnectstrdata", "mmdatasource",
            "mmheadersource",   "mmmailsubject",  "mmodso",          "mmodsofilter",     "mmodsofldmpdata",
            "mmodsomappedname", "mmodsoname",     "mmodsorecipdata", "mmodsosort",       "mmodsosrc",
            "mmodsotable",      "mmodsoudl",      "mmodsoudldata",   "mmodsouniquetag",  "mmquery",
        };
        // Markup kept for other programs: XML, HTML, the Unicode twin of an "upr" group.
        static constexpr std::string_view markup[] = {
            "htmltag", "mhtmltag", "ud", "xform", "xmlattrname", "xmlattrvalue", "xmlclose", "xmlname", "xmlopen",
        };
        // Office Math zones; every other math destination stands inside one.
        static constexpr std::string_view math[] = {
            "mmath", "mmathPict", "mmathPr", "moMath", "moMathPara", "moMathParaPr",
        };
        std::unordered_set<std::string_view> words;
        using Group = std::span<const std::string_view>;
        for (const Group group : {Group(information), Group(looks), Group(settings), Group(aside), Group(hidden),
                                  Group(lists), Group(mailMerge), Group(markup), Group(math)})
            words.insert(group.begin(), group.end());
        return words;
    }();
    if (word == "fonttbl")
        return Destination::FontTable;
    if (word == "footnote")
        return Destination::Note;
    if (std::find(std::begin(bodyText), std::end(bodyText), word) != std::end(bodyText))
        return Destination::BodyText;
    if (noBodyText.contains(word))
        return Destination::NoBodyText;
    return Destination::None;
}

bool isLineBreak(std::string_view word)
{
    return word == "par" || word == "line" || word == "row" || word == "nestrow";
}

// Breaks of the page layout: they end the line they are in, but a break right
// after the end of a paragraph makes no empty line.
bool isLayoutBreak(std::string_view word)
{
    return word == "page" || word == "sect" || word == "column";
}

// Control words that stand for one character of the text.
std::optional<char16_t> characterOf(std::string_view word)
{
    static constexpr std::pair<std::string_view, char16_t> characters[] = {
        {"tab", u'\t'},           {"cell", u'\t'},       {"nestcell", u'\t'},    {"emdash", u'\u2014'},
        {"endash", u'\u2013'},    {"lquote", u'\u2018'}, {"rquote", u'\u2019'},  {"ldblquote", u'\u201C'},
        {"rdblquote", u'\u201D'}, {"bullet", u'\u2022'}, {"emspace", u'\u2003'}, {"enspace", u'\u2002'},
        {"qmspace", u'\u2005'},
    };
    for (const auto &[name, unit] : characters)
        if (name == word)
            return unit;
    return std::nullopt;
}

// The code page of a font's character set (\fcharsetN); 0 for the sets that
// read in the document's own code page (0 ANSI, 1 default, 2 symbol, ...).
int charsetCodePage(qint64 charset)
{
    static constexpr std::pair<int, int> codePages[] = {
        {77, 10000}, {128, 932},  {129, 949},  {130, 1361}, {134, 936},  {136, 950}, {161, 1253}, {162, 1254},
        {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251}, {222, 874}, {238, 1250}, {255, 437},
    };
    for (const auto &[set, codePage] : codePages)
        if (set == charset)
            return codePage;
    return 0;
}

// Johab, which ICU lacks, is read by a decoder of its own.
constexpr int johabCodePage = 1361;

// Code pages this system can read, each opened once. Code page 936 is the
// system's own and reads through its tables, Johab through a decoder of its
// own, the others through the code page layer.
class CodePages {
public:
    bool knows(qint64 codePage)
    {
        return codePage == systemCodePage || codePage == johabCodePage || other(codePage).isKnown();
    }

    // Each piece of bytes is read whole and on its own: a double-byte
    // character is read as one when both of its bytes are in the piece, and a
    // lead byte at its end is no character.
    QString read(int codePage, QByteArrayView bytes)
    {
        if (codePage == johabCodePage)
            return johabToText(bytes);
        WindowsCodePage &known = other(codePage);
        return known.isKnown() ? known.read(bytes) : ansiToText(bytes);
    }

private:
    WindowsCodePage &other(qint64 codePage)
    {
        const int number = codePage == systemCodePage || codePage <= 0 || codePage > 65535 ? 0 : int(codePage);
        auto found = m_others.find(number);
        if (found == m_others.end())
            found = m_others.emplace(number, WindowsCodePage(number)).first;
        return found->second;
    }

    std::map<int, WindowsCodePage> m_others; // 0: none, which reads nothing
};

// No font chosen in the group: the document's default font (\deffN) is current.
constexpr int defaultFont = std::numeric_limits<int>::min();

// The font that "\fN" or "\deffN" names.
int fontNumber(std::optional<qint64> parameter)
{
    return int(std::clamp<qint64>(parameter.value_or(0), defaultFont + 1, std::numeric_limits<int>::max()));
}

// What a group inherits from the one around it and gives back when it ends.
struct GroupState {
    int replacementCount = 1; // \ucN: characters that stand in for each \uN
    bool leftOut = false;     // inside a destination that holds no body text
    bool fontTable = false;   // inside the font table: only the fonts' code pages count
    bool inNote = false;      // inside a footnote or endnote, whose text follows the body
    int font = defaultFont;
    bool operator==(const GroupState &) const = default;
};

// The code pages a font names; 0 where it names none.
struct FontCodePages {
    int charset = 0; // from \fcharsetN
    qint64 own = 0;  // \cpgN
};

class RtfReader {
public:
    explicit RtfReader(QByteArrayView bytes) : m_in(bytes) {}

    QString read()
    {
        // Nothing before the outermost group belongs to the document, nor anything after it.
        const qsizetype start = m_in.indexOf('{');
        if (start < 0)
            return {};
        m_pos = start;
        while (m_pos < m_in.size()) {
            const char c = m_in[m_pos++];
            if (c == '{') {
                openGroup();
            } else if (c == '}') {
                if (!closeGroup())
                    break;
            } else if (c == '\\') {
                control();
            } else if (c != '\r' && c != '\n' && (quint8(c) >= 0x20 || c == '\t')) {
                textByte(c);
            }
        }
        flushBytes();
        // The notes follow the body, each on a line of its own.
        if (!m_notes.isEmpty()) {
            if (!m_body.isEmpty() && !m_body.endsWith(u'\n'))
                m_body.append(u"\r\n");
            m_body.append(m_notes);
        }
        m_body.squeeze();
        return std::move(m_body);
    }

private:
    // Groups are saved as runs of equal states, so a file of nothing but
    // opening braces costs no more memory than its own bytes.
    struct SavedStates {
        GroupState state;
        qsizetype count;
    };

    void openGroup()
    {
        m_replacementLeft = 0;
        if (!m_saved.empty() && m_saved.back().state == m_state)
            ++m_saved.back().count;
        else
            m_saved.push_back({m_state, 1});
    }

    // Whether the document goes on: the outermost group has not ended.
    bool closeGroup()
    {
        m_replacementLeft = 0;
        SavedStates &top = m_saved.back();
        m_state = top.state;
        if (--top.count == 0)
            m_saved.pop_back();
        return !m_saved.empty();
    }

    // A control word or symbol; the backslash is read.
    void control()
    {
        if (m_pos >= m_in.size())
            return;
        const char c = m_in[m_pos];
        if (!isLetter(c)) {
            ++m_pos;
            symbol(c);
            return;
        }
        const std::string_view word = wordAt(m_pos);
        m_pos += qsizetype(word.size());
        std::optional<qint64> parameter;
        bool negative = false;
        if (m_pos + 1 < m_in.size() && m_in[m_pos] == '-' && isDigit(m_in[m_pos + 1])) {
            negative = true;
            ++m_pos;
        }
        if (m_pos < m_in.size() && isDigit(m_in[m_pos])) {
            qint64 value = 0;
            // Beyond any meaningful value the figure is held, never overflowed.
            while (m_pos < m_in.size() && isDigit(m_in[m_pos]))
                value = std::min<qint64>(value * 10 + (m_in[m_pos++] - '0'), 1'000'000'000'000);
            parameter = negative ? -value : value;
        }
        if (m_pos < m_in.size() && m_in[m_pos] == ' ')
            ++m_pos;
        controlWord(word, parameter);
    }

    // The letters of a control word that starts at `pos`; empty when none does.
    std::string_view wordAt(qsizetype pos) const
    {
        qsizetype end = pos;
        while (end < m_in.size() && isLetter(m_in[end]))
            ++end;
        return {m_in.data() + pos, std::size_t(end - pos)};
    }

    void controlWord(std::string_view word, std::optional<qint64> parameter)
    {
        if (word == "bin") {
            // Raw bytes follow, braces and backslashes among them.
            m_pos += std::clamp<qint64>(parameter.value_or(0), 0, m_in.size() - m_pos);
            takeReplacement();
            return;
        }
        if (m_state.leftOut)
            return;
        if (m_state.fontTable) {
            fontTableWord(word, parameter);
            return;
        }
        if (takeReplacement())
            return;
        switch (destinationOf(word)) {
        case Destination::NoBodyText:
            m_state.leftOut = true;
            return;
        case Destination::FontTable:
            m_state.fontTable = true;
            return;
        case Destination::Note:
            startNote();
            return;
        case Destination::BodyText:
        case Destination::None:
            break;
        }
        if (word == "u" && parameter) {
            unicode(*parameter);
            m_replacementLeft = m_state.replacementCount;
        } else if (word == "uc" && parameter) {
            m_state.replacementCount = int(std::clamp<qint64>(*parameter, 0, 1'000'000));
        } else if (word == "ansicpg" && parameter) {
            m_documentCodePage = m_codePages.knows(*parameter) ? int(*parameter) : systemCodePage;
            m_fontCodePage.reset();
        } else if (word == "deff") {
            m_defaultFont = fontNumber(parameter);
            m_fontCodePage.reset();
        } else if (word == "f") {
            m_state.font = fontNumber(parameter);
        } else if (word == "plain") {
            m_state.font = defaultFont;
        } else if (word == "chftn") {
            noteNumber();
        } else if (isLineBreak(word)) {
            appendUnits(u"\r\n");
        } else if (isLayoutBreak(word)) {
            endLine();
        } else if (const std::optional<char16_t> unit = characterOf(word)) {
            appendUnits(std::u16string_view(&*unit, 1));
        }
    }

    // The font table is read only for the code pages of its fonts: "\fN"
    // starts the description of font N, its names are no text.
    void fontTableWord(std::string_view word, std::optional<qint64> parameter)
    {
        if (word == "f") {
            m_describedFont = fontNumber(parameter);
        } else if (word == "fcharset" && parameter) {
            m_fonts[m_describedFont].charset = charsetCodePage(*parameter);
            m_fontCodePage.reset();
        } else if (word == "cpg" && parameter) {
            m_fonts[m_describedFont].own = *parameter;
            m_fontCodePage.reset();
        }
    }

    void symbol(char c)
    {
        if (c == '\'') {
            int value = 0;
            int digits = 0;
            for (; digits < 2 && m_pos < m_in.size() && hexValue(m_in[m_pos]) >= 0; ++digits)
                value = value * 16 + hexValue(m_in[m_pos++]);
            // A byte escape cut short by damage or by the file's end gives no byte.
            if (digits == 2)
                textByte(char(value));
            return;
        }
        if (c == '\\' || c == '{' || c == '}') {
            textByte(c);
            return;
        }
        if (c == '*' && !m_state.leftOut) {
            // An optional destination: left out unless it is one whose text shows.
            const bool named = m_pos < m_in.size() && m_in[m_pos] == '\\';
            const Destination destination = named ? destinationOf(wordAt(m_pos + 1)) : Destination::None;
            if (destination != Destination::BodyText && destination != Destination::Note)
                m_state.leftOut = true;
            return;
        }
        if (m_state.leftOut || m_state.fontTable || takeReplacement())
            return;
        if (c == '~')
            appendUnits(u"\u00A0");
        else if (c == '_')
            appendUnits(u"\u2011");
        else if (c == '\r' || c == '\n')
            appendUnits(u"\r\n");
    }

    void textByte(char byte)
    {
        if (m_state.leftOut || m_state.fontTable || takeReplacement())
            return;
        // Each font's bytes are read apart: a lead byte in one font, a symbol
        // font's above all, never takes a byte of the next font with it.
        const int font = m_state.font == defaultFont ? m_defaultFont : m_state.font;
        const int codePage = codePageOf(font);
        if (!m_bytes.isEmpty() &&
            (font != m_bytesFont || codePage != m_bytesCodePage || m_state.inNote != m_bytesInNote))
            flushBytes();
        m_bytesFont = font;
        m_bytesCodePage = codePage;
        m_bytesInNote = m_state.inNote;
        m_bytes.append(byte);
    }

    // The code page of a font: its own (\cpgN), else that of its character
    // set, else the document's, whichever this system can read.
    int codePageOf(int font)
    {
        if (m_fontCodePage && m_fontCodePage->first == font)
            return m_fontCodePage->second;
        int codePage = m_documentCodePage;
        if (const auto found = m_fonts.find(font); found != m_fonts.end()) {
            if (m_codePages.knows(found->second.own))
                codePage = int(found->second.own);
            else if (m_codePages.knows(found->second.charset))
                codePage = found->second.charset;
        }
        m_fontCodePage.emplace(font, codePage);
        return codePage;
    }

    // A negative N counts down from 65536; beyond 16 bits a value is taken as a
    // code point; anything else is no character.
    void unicode(qint64 value)
    {
        if (value < 0)
            value += 65536;
        if (value >= 0 && value <= 0xFFFF) {
            const char16_t unit = char16_t(value);
            appendUnits(std::u16string_view(&unit, 1));
        } else if (value >= 0x10000 && value <= 0x10FFFF) {
            const char16_t pair[] = {QChar::highSurrogate(char32_t(value)), QChar::lowSurrogate(char32_t(value))};
            appendUnits(std::u16string_view(pair, 2));
        } else {
            appendUnits(u"\uFFFD");
        }
    }

    // Whether the item just read stands in for the character of the last \uN.
    bool takeReplacement()
    {
        if (m_replacementLeft == 0)
            return false;
        --m_replacementLeft;
        return true;
    }

    // Notes are numbered in the order they stand, footnotes and endnotes alike.
    // Each starts on a new line after the body and begins with its number: the
    // one its own reference mark gives, or one put before it when it has none.
    void startNote()
    {
        if (m_state.inNote)
            return;
        flushBytes();
        m_state.inNote = true;
        ++m_noteCount;
        if (!m_notes.isEmpty() && !m_notes.endsWith(u'\n'))
            m_notes.append(u"\r\n");
        m_noteNumberDue = true;
    }

    // The reference mark: in the body the number of the note that comes next,
    // in a note its own.
    void noteNumber()
    {
        flushBytes();
        if (m_state.inNote) {
            m_noteNumberDue = false;
            m_notes.append(QString::number(m_noteCount));
        } else {
            m_body.append(QString::number(m_noteCount + 1));
        }
    }

    void endLine()
    {
        flushBytes();
        const QString &text = m_state.inNote ? m_notes : m_body;
        if (!text.isEmpty() && !text.endsWith(u'\n'))
            appendUnits(u"\r\n");
    }

    void appendUnits(std::u16string_view units)
    {
        flushBytes();
        write(m_state.inNote, QStringView(units));
    }

    // A note's first text follows its number when no mark of its own gave it.
    void write(bool toNotes, QStringView text)
    {
        if (!toNotes) {
            m_body.append(text);
            return;
        }
        if (m_noteNumberDue) {
            m_noteNumberDue = false;
            m_notes.append(QString::number(m_noteCount) + u' ');
        }
        m_notes.append(text);
    }

    // Bytes are gathered until something else is written, so that a
    // double-byte character written as two escapes is read as one.
    void flushBytes()
    {
        if (m_bytes.isEmpty())
            return;
        write(m_bytesInNote, m_codePages.read(m_bytesCodePage, m_bytes));
        m_bytes.resize(0);
    }

    QByteArrayView m_in;
    qsizetype m_pos = 0;
    GroupState m_state;
    std::vector<SavedStates> m_saved;
    int m_replacementLeft = 0;

    CodePages m_codePages;
    int m_documentCodePage = systemCodePage; // \ansicpgN
    int m_defaultFont = 0;                   // \deffN
    std::map<int, FontCodePages> m_fonts;
    int m_describedFont = 0;
    std::optional<std::pair<int, int>> m_fontCodePage; // the last font looked up, and its code page

    QByteArray m_bytes; // text bytes not yet read, all in one font, code page and part
    int m_bytesFont = 0;
    int m_bytesCodePage = systemCodePage;
    bool m_bytesInNote = false;

    QString m_body;
    QString m_notes;
    qint64 m_noteCount = 0;
    bool m_noteNumberDue = false; // the current note has had no text yet
};

} // namespace

bool isRtf(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    const auto text = std::find_if(bytes.begin(), bytes.end(), [](char c) {
        return c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\f' && c != '\v';
    });
    return bytes.sliced(text - bytes.begin()).startsWith("{\\rtf");
}

QString rtfText(QByteArrayView bytes)
{
    return RtfReader(bytes).read();
}

} // namespace zelvorin
