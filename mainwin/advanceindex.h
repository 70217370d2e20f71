#pragma once

#include <QHash>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace zelvorin {

// The horizontal place of every position of a long single line, without
// laying the line out: each character's advance comes from a table filled
// once per character and font, and the text is cut into chunks of a few
// thousand code units whose summed advances are kept. The x of a position is
// the sum of the chunks before it plus the advances inside its chunk; an
// edit sums again only the chunks it touched. A surrogate pair counts as one
// character on its first unit.
class AdvanceIndex {
public:
    // The advance of one character as shown on its own.
    using Measure = std::function<double(char32_t)>;

    // The usual chunk length; a chunk grows to twice that before it splits.
    static constexpr int ChunkLength = 4096;

    // A new measure (another font) forgets every advance; rebuild afterwards.
    void setMeasure(Measure measure);

    void rebuild(const QString &text);
    // `removed` units at `position` gave way to `added` ones; `text` is the new text.
    void edit(const QString &text, int position, int removed, int added);

    double width() const { return m_width; }
    double x(const QString &text, int position) const;
    // The position nearest to x, never inside a surrogate pair.
    int position(const QString &text, double x) const;
    // The summed advances of a stretch of text, as one piece.
    double advanceOf(const QString &text) const { return sum(text, 0, int(text.size())); }

    int chunkCount() const { return int(m_lengths.size()); }

private:
    double advance(const QString &text, int index) const;
    double bmp(char16_t unit) const; // never a surrogate
    double astral(char32_t code) const;
    double sum(const QString &text, int from, int to) const;
    // The chunk holding a position (the last one for the end) and where it starts.
    std::pair<int, int> chunkAt(int position) const;
    void chunk(const QString &text, int from, int to, std::vector<int> &lengths, std::vector<double> &widths) const;

    Measure m_measure;
    // Advances of BMP units in pages of 256, a page made when a unit of it
    // first shows; negative until measured.
    mutable std::array<std::unique_ptr<float[]>, 256> m_bmp;
    mutable QHash<char32_t, double> m_astral; // advances of characters beyond the BMP
    std::vector<int> m_lengths;
    std::vector<double> m_widths;
    double m_width = 0;
};

} // namespace zelvorin
