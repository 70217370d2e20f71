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
        "do",     "dptxbxtext", "field", "fldrslt", "listtext", "nesttableprops", "object",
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
        // Field instructions, form fields and links; pictures, the parts of objects but their shown result ("\result")
        // and the properties of shapes; what a reader of nested tables does not need.
        static constexpr std::string_view hidden[] = {
            "blipuid",    "datafield", "ebcend",  "ebcstart",   "ffdeftext",    "ffentrymcr", "ffexitmcr", "ffformat",
            "ffhelptext", "ffl",       "ffname",  "ffstattext", "fldinst",      "fldtype",    "formfield", "hl",
            "hlfr",       "hlloc",     "hlsrc",   "hsv",        "nonesttables", "nonshppict", "objalias",  "objclass",
            "objdata",    "objname",   "objsect", "objtime",    "oleclsid",     "picprop",    "pict",      "shppict",
            "shprslt",    "sn",        "sp",      "sv",         "svb",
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

// A symbol font's bytes are the places of its pictures, no code page's letters.
constexpr int symbolCharset = -1;

// The code page of a font's character set (\fcharsetN), as Windows and
// LibreOffice read the format's table: 0 where the set names none (1
// "default"), which reads in the document's code page.
int charsetCodePage(qint64 charset)
{
    static constexpr std::pair<int, int> codePages[] = {
        {0, 1252},   {2, symbolCharset}, {77, 10000}, {78, 10001}, {79, 10003}, {80, 10008}, {81, 10002}, {83, 10005},
        {84, 10004}, {85, 10006},        {86, 10081}, {87, 10021}, {88, 10029}, {89, 10007}, {128, 932},  {129, 949},
        {130, 1361}, {134, 936},         {136, 950},  {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256},
        {186, 1257}, {204, 1251},        {222, 874},  {238, 1250}, {254, 437},  {255, 850},
    };
    for (const auto &[set, codePage] : codePages)
        if (set == charset)
            return codePage;
    return 0;
}

// The symbol fonts, read as tables of their own in place of code pages.
constexpr int symbolFont = -2;
constexpr int wingdingsFont = -3;
constexpr int otherSymbolFont = -4;

constexpr char16_t noCharacter = 0xFFFD;

// The Symbol font from 0x20 on: Adobe's Symbol encoding as Unicode publishes
// it (MAPPINGS/VENDORS/ADOBE/symbol.txt), with the Greek letters where it
// gives two characters (Delta, Omega, mu), the plain registered, copyright and
// trade mark signs for its serif and sans-serif ones, and the pieces of
// brackets and extenders as Apple's Symbol table (MAPPINGS/VENDORS/APPLE/
// SYMBOL.TXT) gives them; its other corporate-use pictures are no character.
constexpr char16_t symbolCharacters[224] = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212,
    0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399,
    0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9,
    0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F, 0xFFFD, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5,
    0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3,
    0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0xFFFD, // 0x7F
    0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
    0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
    0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, // 0x80..0x9F
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191,
    0x2192, 0x2193, 0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260, 0x2261, 0x2248,
    0x2026, 0x23D0, 0x23AF, 0x21B5, 0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283,
    0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209, 0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5,
    0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3, 0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211,
    0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA, 0xFFFD, 0x232A, 0x222B, 0x2320,
    0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0xFFFD,
};
static_assert(std::size(symbolCharacters) == 0x100 - 0x20);

// The Wingdings pictures that lists use as bullets, as the mapping that came
// with their addition to Unicode gives them; the font's other pictures are no
// character here.
constexpr std::pair<quint8, char16_t> wingdingsBullets[] = {
    {0x20, 0x0020}, {0x6C, 0x25CF}, {0x6E, 0x25A0}, {0x6F, 0x25A1}, {0x71, 0x2751}, {0x72, 0x2752},
    {0x73, 0x2B27}, {0x74, 0x29EB}, {0x75, 0x25C6}, {0x76, 0x2756}, {0x77, 0x2B25}, {0x9E, 0x00B7},
    {0x9F, 0x2022}, {0xA0, 0x25AA}, {0xA4, 0x25C9}, {0xA5, 0x25CE}, {0xA7, 0x25AA}, {0xA8, 0x25FB},
    {0xAB, 0x2605}, {0xD8, 0x2B9A}, {0xF0, 0x21E8}, {0xFC, 0x2714},
};

// One byte of a symbol font. The bytes below the space are the format's
// own controls in every font.
char16_t symbolFontCharacter(int font, quint8 byte)
{
    if (byte < 0x20)
        return byte;
    if (font == symbolFont)
        return symbolCharacters[byte - 0x20];
    if (font == wingdingsFont)
        for (const auto &[code, character] : wingdingsBullets)
            if (code == byte)
                return character;
    return byte == 0x20 ? u' ' : noCharacter;
}

// The table a symbol-charset font reads through, by its name.
int symbolFontTable(QByteArrayView name)
{
    const QByteArray trimmed = name.trimmed().toByteArray().toLower();
    if (trimmed == "symbol")
        return symbolFont;
    if (trimmed == "wingdings")
        return wingdingsFont;
    return otherSymbolFont;
}

// Control words that are no destination but that this reader knows: writers
// put them after "\*" too (old StarOffice and OpenOffice files write each
// character style so, "{\*\cs7 text}"), and the group's text then stays.
bool isFormattingWord(std::string_view word)
{
    // Characters.
    static constexpr std::string_view characters[] = {
        "ab",      "accnone", "accdot",   "acccomma",  "af",       "afs",        "ai",       "b",
        "caps",    "cb",      "cf",       "cgrid",     "charrsid", "charscalex", "chcbpat",  "chcfpat",
        "chshdng", "cs",      "dbch",     "delrsid",   "deleted",  "dn",         "embo",     "expnd",
        "expndtw", "fs",      "hich",     "highlight", "i",        "impr",       "insrsid",  "kerning",
        "lang",    "langfe",  "langfenp", "langnp",    "loch",     "ltrch",      "noproof",  "nosupersub",
        "outl",    "revised", "rtlch",    "scaps",     "shad",     "strike",     "striked",  "sub",
        "super",   "ul",      "ulc",      "uld",       "uldash",   "uldashd",    "uldashdd", "uldb",
        "ulhwave", "ulnone",  "ulth",     "ulw",       "ulwave",   "up",         "v",        "webhidden",
    };
    // Paragraphs, borders and tabs.
    static constexpr std::string_view paragraphs[] = {
        "adjustright",  "aspalpha",    "aspnum",  "box",    "brdrb",  "brdrcf",     "brdrl",
        "brdrnone",     "brdrr",       "brdrs",   "brdrt",  "brdrw",  "brsp",       "contextualspace",
        "faauto",       "fi",          "hyphpar", "ilvl",   "intbl",  "itap",       "keep",
        "keepn",        "li",          "lin",     "ls",     "ltrpar", "nooverflow", "nowidctlpar",
        "outlinelevel", "pararsid",    "pard",    "qc",     "qd",     "qj",         "ql",
        "qr",           "ri",          "rin",     "rtlpar", "s",      "sa",         "saauto",
        "sb",           "sbauto",      "sl",      "slmult", "tb",     "tldot",      "tleq",
        "tlhyph",       "tlth",        "tlul",    "tqc",    "tqdec",  "tqr",        "tx",
        "widctlpar",    "wrapdefault",
    };
    // Sections, tables and their styles.
    static constexpr std::string_view sectionsAndTables[] = {
        "cellx",     "clbrdrb", "clbrdrl", "clbrdrr", "clbrdrt", "clvertalb",   "clvertalc",
        "clvertalt", "ds",      "ltrrow",  "ltrsect", "rtlrow",  "rtlsect",     "sectd",
        "sectrsid",  "trgaph",  "trleft",  "trowd",   "ts",      "tscellwidth", "tsrowd",
    };
    using Group = std::span<const std::string_view>;
    for (const Group group : {Group(characters), Group(paragraphs), Group(sectionsAndTables)})
        if (std::find(group.begin(), group.end(), word) != group.end())
            return true;
    return false;
}

// Johab, which ICU lacks, is read by a decoder of its own.
constexpr int johabCodePage = 1361;

// Code pages this system can read, each opened once. Code page 936 is the
// system's own and reads through its tables, Johab through a decoder of its
// own, the symbol fonts through their tables, the others through the code
// page layer.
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
        if (codePage < 0) {
            QString text(bytes.size(), Qt::Uninitialized);
            std::transform(bytes.begin(), bytes.end(), text.begin(),
                           [codePage](char byte) { return QChar(symbolFontCharacter(codePage, quint8(byte))); });
            return text;
        }
        if (codePage == johabCodePage)
            return johabToText(bytes);
        WindowsCodePage &known = other(codePage);
        return known.isKnown() ? known.read(bytes) : ansiToText(bytes);
    }

    // Whether the byte begins a character of two bytes in the code page.
    bool isLeadByte(int codePage, char byte)
    {
        if (codePage < 0 || quint8(byte) < 0x80)
            return false;
        if (codePage == johabCodePage)
            return isJohabLeadByte(byte);
        WindowsCodePage &known = other(codePage);
        return known.isKnown() ? known.isLeadByte(byte) : quint8(byte) >= 0x81 && quint8(byte) <= 0xFE;
    }

    // Where the first character that reads as U+FFFD begins among the bytes,
    // taken a character at a time; 0 when none does.
    qsizetype firstUnreadable(int codePage, QByteArrayView bytes)
    {
        for (qsizetype i = 0; i < bytes.size();) {
            const qsizetype length = isLeadByte(codePage, bytes[i]) && i + 1 < bytes.size() ? 2 : 1;
            if (read(codePage, bytes.sliced(i, length)).contains(QChar::ReplacementCharacter))
                return i;
            i += length;
        }
        return 0;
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
    bool fontTable = false;   // inside the font table: only the fonts' code pages and names count
    bool inNote = false;      // inside a footnote or endnote, whose text follows the body
    int font = defaultFont;
    bool operator==(const GroupState &) const = default;
};

// What the font table says of a font: the code pages it names (0 where it
// names none) and, for a symbol font, its name.
struct Font {
    int charset = 0; // from \fcharsetN
    qint64 own = 0;  // \cpgN
    QByteArray name; // up to the ";" that ends it, and no longer than any font's name
    bool named = false;
};

constexpr qsizetype longestFontName = 64;

// Bytes of one font are read together until this many, then at the next
// character's start, so that what is kept of their places stays small.
constexpr qsizetype bytesReadTogether = 4096;

class RtfReader {
public:
    explicit RtfReader(QByteArrayView bytes) : m_in(bytes) {}

    RtfDocument read()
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
                rawByte(c);
            }
        }
        flushBytes();
        endHalfPair();
        // The notes follow the body, each on a line of its own.
        if (!m_notes.isEmpty()) {
            if (!m_body.isEmpty() && !m_body.endsWith(u'\n'))
                m_body.append(u"\r\n");
            m_body.append(m_notes);
        }
        m_body.squeeze();
        return {std::move(m_body), m_firstUnread};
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

    // A byte of text as it stands in the file. The byte after a lead byte is
    // the second of its character whatever it is, a backslash or a brace too.
    void rawByte(char byte)
    {
        const qsizetype at = m_pos - 1;
        const int current = m_state.fontTable ? m_describedFont : font();
        const int codePage = codePageOf(current);
        // An escaped lead byte just before takes this byte as its second.
        const bool second =
            !m_state.fontTable && !m_state.leftOut && m_trailDue && continuesGathered(current, codePage);
        const bool lead = !second && m_codePages.isLeadByte(codePage, byte);
        textByte(byte, at);
        if (lead && m_pos < m_in.size()) {
            textByte(m_in[m_pos], m_pos);
            ++m_pos;
            m_trailDue = false;
        }
    }

    // A control word or symbol; the backslash is read.
    void control()
    {
        if (m_pos >= m_in.size())
            return;
        const qsizetype at = m_pos - 1;
        const char c = m_in[m_pos];
        if (!isLetter(c)) {
            ++m_pos;
            symbol(c, at);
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
        controlWord(word, parameter, at);
    }

    // The letters of a control word that starts at `pos`; empty when none does.
    std::string_view wordAt(qsizetype pos) const
    {
        qsizetype end = pos;
        while (end < m_in.size() && isLetter(m_in[end]))
            ++end;
        return {m_in.data() + pos, std::size_t(end - pos)};
    }

    void controlWord(std::string_view word, std::optional<qint64> parameter, qsizetype at)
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
            // A font's other names and its classification are no part of its name.
            if (destinationOf(word) == Destination::NoBodyText)
                m_state.leftOut = true;
            else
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
            unicode(*parameter, at);
            m_replacementLeft = m_state.replacementCount;
        } else if (word == "uc" && parameter) {
            m_state.replacementCount = int(std::clamp<qint64>(*parameter, 0, 1'000'000));
        } else if (const std::optional<int> codePage = documentCodePage(word, parameter)) {
            if (m_codePages.knows(*codePage))
                m_documentCodePage = *codePage;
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

    // The code page that a word of the document's header names for it:
    // "\ansicpgN", or that of the Mac ("\mac") or of DOS ("\pc", "\pca").
    static std::optional<int> documentCodePage(std::string_view word, std::optional<qint64> parameter)
    {
        if (word == "ansicpg" && parameter)
            return int(std::clamp<qint64>(*parameter, 0, 65535));
        if (word == "mac")
            return 10000;
        if (word == "pc")
            return 437;
        if (word == "pca")
            return 850;
        return std::nullopt;
    }

    // Whether this reader knows the word: a destination, a word it reads, or
    // one of the formatting words.
    static bool isKnownWord(std::string_view word)
    {
        static constexpr std::string_view readWords[] = {
            "ansi", "ansicpg", "bin", "chftn", "deff", "f", "mac", "pc", "pca", "plain", "u", "uc",
        };
        return destinationOf(word) != Destination::None || isFormattingWord(word) || isLineBreak(word) ||
               isLayoutBreak(word) || characterOf(word) ||
               std::find(std::begin(readWords), std::end(readWords), word) != std::end(readWords);
    }

    // The font table is read only for the code pages and names of its fonts:
    // "\fN" starts the description of font N.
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

    // Only a symbol font's name tells how its bytes read; its character set
    // stands before its name.
    void fontNameByte(char byte)
    {
        const auto found = m_fonts.find(m_describedFont);
        if (found == m_fonts.end() || found->second.charset != symbolCharset || found->second.named)
            return;
        Font &described = found->second;
        if (byte == ';') {
            described.named = true;
            m_fontCodePage.reset();
        } else if (described.name.size() < longestFontName) {
            described.name.append(byte);
        }
    }

    // A control symbol that starts at `at`; its character is read.
    void symbol(char c, qsizetype at)
    {
        if (c == '\'') {
            int value = 0;
            int digits = 0;
            for (; digits < 2 && m_pos < m_in.size() && hexValue(m_in[m_pos]) >= 0; ++digits)
                value = value * 16 + hexValue(m_in[m_pos++]);
            // A byte escape cut short by damage or by the file's end gives no byte.
            if (digits == 2)
                escapedByte(char(value), at);
            return;
        }
        if (c == '\\' || c == '{' || c == '}') {
            textByte(c, at);
            return;
        }
        if (c == '*' && !m_state.leftOut) {
            optionalDestination();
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

    // "\*": the group is left out when the word after it is one this reader
    // does not know, else the word is read as itself. Line breaks of the file
    // between them count for nothing.
    void optionalDestination()
    {
        qsizetype next = m_pos;
        while (next < m_in.size() && (m_in[next] == '\r' || m_in[next] == '\n'))
            ++next;
        const bool named = next + 1 < m_in.size() && m_in[next] == '\\' && isLetter(m_in[next + 1]);
        if (!named || !isKnownWord(wordAt(next + 1)))
            m_state.leftOut = true;
    }

    // A byte written as "\'hh": a zero is no text, a line break ends the line.
    void escapedByte(char byte, qsizetype at)
    {
        if (byte == '\r' || byte == '\n') {
            if (!m_state.leftOut && !m_state.fontTable && !takeReplacement())
                appendUnits(u"\r\n");
            return;
        }
        if (byte == 0) {
            if (!m_state.leftOut && !m_state.fontTable)
                takeReplacement();
            return;
        }
        textByte(byte, at);
    }

    // A byte of text that stands at `at` in the file.
    void textByte(char byte, qsizetype at)
    {
        if (m_state.leftOut)
            return;
        if (m_state.fontTable) {
            fontNameByte(byte);
            return;
        }
        if (takeReplacement())
            return;
        endHalfPair();
        // Each font's bytes are read apart: a lead byte in one font, a symbol
        // font's above all, never takes a byte of the next font with it.
        const int current = font();
        const int codePage = codePageOf(current);
        if (!m_bytes.isEmpty() &&
            (!continuesGathered(current, codePage) || (m_bytes.size() >= bytesReadTogether && !m_trailDue)))
            flushBytes();
        m_bytesFont = current;
        m_bytesCodePage = codePage;
        m_bytesInNote = m_state.inNote;
        if (!m_firstUnread && (m_places.empty() || at != m_lastPlace + 1))
            m_places.push_back({m_bytes.size(), at});
        m_lastPlace = at;
        m_bytes.append(byte);
        m_trailDue = !m_trailDue && m_codePages.isLeadByte(codePage, byte);
    }

    int font() const { return m_state.font == defaultFont ? m_defaultFont : m_state.font; }

    // Whether a byte of the font, read in the code page, goes on with the bytes gathered.
    bool continuesGathered(int font, int codePage) const
    {
        return !m_bytes.isEmpty() && font == m_bytesFont && codePage == m_bytesCodePage &&
               m_state.inNote == m_bytesInNote;
    }

    // The code page of a font: a symbol font's own table, else its own code
    // page (\cpgN), else that of its character set, else the document's,
    // whichever this system can read.
    int codePageOf(int font)
    {
        if (m_fontCodePage && m_fontCodePage->first == font)
            return m_fontCodePage->second;
        int codePage = m_documentCodePage;
        if (const auto found = m_fonts.find(font); found != m_fonts.end()) {
            if (found->second.charset == symbolCharset)
                codePage = symbolFontTable(found->second.name);
            else if (m_codePages.knows(found->second.own))
                codePage = int(found->second.own);
            else if (m_codePages.knows(found->second.charset))
                codePage = found->second.charset;
        }
        m_fontCodePage.emplace(font, codePage);
        return codePage;
    }

    // A negative N counts down from 65536; beyond 16 bits a value is taken as a
    // code point; anything else is no character, nor is half of a surrogate
    // pair without its other half. The "\u" starts at `at`.
    void unicode(qint64 value, qsizetype at)
    {
        if (value < 0)
            value += 65536;
        if (value >= 0x10000 && value <= 0x10FFFF) {
            const char16_t pair[] = {QChar::highSurrogate(char32_t(value)), QChar::lowSurrogate(char32_t(value))};
            appendUnits(std::u16string_view(pair, 2));
        } else if (value < 0 || value > 0xFFFF) {
            unreadable(at);
        } else if (QChar::isHighSurrogate(char32_t(value))) {
            flushBytes();
            endHalfPair();
            m_highSurrogate = {char16_t(value), at, m_state.inNote};
        } else if (QChar::isLowSurrogate(char32_t(value))) {
            if (m_highSurrogate && m_highSurrogate->inNote == m_state.inNote) {
                const char16_t pair[] = {m_highSurrogate->unit, char16_t(value)};
                m_highSurrogate.reset();
                appendUnits(std::u16string_view(pair, 2));
            } else {
                unreadable(at);
            }
        } else {
            const char16_t unit = char16_t(value);
            appendUnits(std::u16string_view(&unit, 1));
        }
    }

    // U+FFFD in place of what stands at `at` in the file.
    void unreadable(qsizetype at)
    {
        appendUnits(u"\uFFFD");
        noteUnread(at);
    }

    void noteUnread(qsizetype at)
    {
        if (!m_firstUnread || at < *m_firstUnread)
            m_firstUnread = at;
    }

    // A high surrogate that no low one followed is no character.
    void endHalfPair()
    {
        if (!m_highSurrogate)
            return;
        const HalfPair half = *m_highSurrogate;
        m_highSurrogate.reset();
        write(half.inNote, u"\uFFFD");
        noteUnread(half.at);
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
        endHalfPair();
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
        endHalfPair();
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
        endHalfPair();
        const QString &text = m_state.inNote ? m_notes : m_body;
        if (!text.isEmpty() && !text.endsWith(u'\n'))
            appendUnits(u"\r\n");
    }

    void appendUnits(std::u16string_view units)
    {
        flushBytes();
        endHalfPair();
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
        endHalfPair();
        const QString text = m_codePages.read(m_bytesCodePage, m_bytes);
        if (!m_firstUnread && text.contains(QChar::ReplacementCharacter))
            noteUnread(placeOf(m_codePages.firstUnreadable(m_bytesCodePage, m_bytes)));
        write(m_bytesInNote, text);
        m_bytes.resize(0);
        m_places.clear();
        m_trailDue = false;
    }

    // Where the gathered byte `index` stands in the file.
    qsizetype placeOf(qsizetype index) const
    {
        const auto after = std::upper_bound(m_places.begin(), m_places.end(), index,
                                            [](qsizetype i, const Place &place) { return i < place.index; });
        if (after == m_places.begin())
            return 0;
        const Place &place = *(after - 1);
        return place.at + (index - place.index);
    }

    QByteArrayView m_in;
    qsizetype m_pos = 0;
    GroupState m_state;
    std::vector<SavedStates> m_saved;
    int m_replacementLeft = 0;

    CodePages m_codePages;
    int m_documentCodePage = systemCodePage; // \ansicpgN
    int m_defaultFont = 0;                   // \deffN
    std::map<int, Font> m_fonts;
    int m_describedFont = 0;
    std::optional<std::pair<int, int>> m_fontCodePage; // the last font looked up, and its code page

    // Text bytes not yet read, all in one font, code page and part, and where
    // they stand in the file: each run of them that stands together there
    // starts a place, kept only until the first unreadable byte is found.
    struct Place {
        qsizetype index;
        qsizetype at;
    };
    QByteArray m_bytes;
    std::vector<Place> m_places;
    qsizetype m_lastPlace = -2;
    bool m_trailDue = false; // the last byte gathered began a character of two
    int m_bytesFont = 0;
    int m_bytesCodePage = systemCodePage;
    bool m_bytesInNote = false;

    struct HalfPair {
        char16_t unit;
        qsizetype at;
        bool inNote;
    };
    std::optional<HalfPair> m_highSurrogate; // from a \uN that waits for its low half

    QString m_body;
    QString m_notes;
    qint64 m_noteCount = 0;
    bool m_noteNumberDue = false; // the current note has had no text yet
    std::optional<qsizetype> m_firstUnread;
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

RtfDocument rtfText(QByteArrayView bytes)
{
    return RtfReader(bytes).read();
}

} // namespace zelvorin
