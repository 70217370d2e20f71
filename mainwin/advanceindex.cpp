#include "advanceindex.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace zelvorin {

void AdvanceIndex::setMeasure(Measure measure)
{
    m_measure = std::move(measure);
    for (auto &page : m_bmp)
        page.reset();
    m_astral.clear();
}

double AdvanceIndex::advance(const QString &text, int index) const
{
    const QChar unit = text.at(index);
    if (unit.isSurrogate()) {
        // Pairs and lone surrogates are looked up by code; their units never
        // get a page, so the summing loop always takes this way for them.
        if (unit.isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate())
            return astral(QChar::surrogateToUcs4(unit, text.at(index + 1)));
        if (unit.isLowSurrogate() && index > 0 && text.at(index - 1).isHighSurrogate())
            return 0;
        return astral(unit.unicode());
    }
    return bmp(unit.unicode());
}

double AdvanceIndex::bmp(char16_t unit) const
{
    std::unique_ptr<float[]> &page = m_bmp[unit >> 8];
    if (!page) {
        page = std::make_unique<float[]>(256);
        std::fill_n(page.get(), 256, -1.0f);
    }
    float &known = page[unit & 0xFF];
    if (known < 0)
        known = float(m_measure(unit));
    return known;
}

double AdvanceIndex::astral(char32_t code) const
{
    auto found = m_astral.constFind(code);
    if (found == m_astral.cend())
        found = m_astral.insert(code, m_measure(code));
    return *found;
}

double AdvanceIndex::sum(const QString &text, int from, int to) const
{
    // The hot loop of setting a text of millions of units. ASCII units, all
    // of a code string, are only counted, in four tables so that repeats of
    // one character do not wait on each other, and weighed once at the end;
    // other units whose advance is known come straight from their page.
    const char16_t *units = reinterpret_cast<const char16_t *>(text.constData());
    std::array<std::array<int, 128>, 4> counts{};
    double total = 0;
    for (int i = from; i < to; ++i) {
        const char16_t unit = units[i];
        if (unit < 128) {
            ++counts[i & 3][unit];
            continue;
        }
        const float *page = m_bmp[unit >> 8].get();
        const float known = page ? page[unit & 0xFF] : -1.0f;
        total += known >= 0 ? double(known) : advance(text, i);
    }
    for (char16_t unit = 0; unit < 128; ++unit) {
        const int count = counts[0][unit] + counts[1][unit] + counts[2][unit] + counts[3][unit];
        if (count > 0)
            total += count * bmp(unit);
    }
    return total;
}

void AdvanceIndex::chunk(const QString &text, int from, int to, std::vector<int> &lengths,
                         std::vector<double> &widths) const
{
    for (int start = from; start < to; start += ChunkLength) {
        const int end = std::min(to, start + ChunkLength);
        lengths.push_back(end - start);
        widths.push_back(sum(text, start, end));
    }
}

void AdvanceIndex::rebuild(const QString &text)
{
    m_lengths.clear();
    m_widths.clear();
    chunk(text, 0, int(text.size()), m_lengths, m_widths);
    m_width = std::accumulate(m_widths.begin(), m_widths.end(), 0.0);
}

std::pair<int, int> AdvanceIndex::chunkAt(int position) const
{
    int start = 0;
    const int last = int(m_lengths.size()) - 1;
    for (int k = 0; k < last; ++k) {
        if (position < start + m_lengths[k])
            return {k, start};
        start += m_lengths[k];
    }
    return {std::max(last, 0), start};
}

void AdvanceIndex::edit(const QString &text, int position, int removed, int added)
{
    if (m_lengths.empty()) {
        rebuild(text);
        return;
    }
    // The units on either side of the edit are summed again too: a surrogate
    // pair may have been joined or split there.
    const auto [first, regionStart] = chunkAt(std::max(position - 1, 0));
    const auto [last, lastStart] = chunkAt(position + removed);
    const int oldEnd = lastStart + m_lengths[last];
    const int newEnd = oldEnd - removed + added;

    std::vector<int> lengths;
    std::vector<double> widths;
    // A chunk that stays within twice the usual length is kept whole.
    if (newEnd - regionStart <= 2 * ChunkLength) {
        if (newEnd > regionStart) {
            lengths.push_back(newEnd - regionStart);
            widths.push_back(sum(text, regionStart, newEnd));
        }
    } else {
        chunk(text, regionStart, newEnd, lengths, widths);
    }
    for (int k = first; k <= last; ++k)
        m_width -= m_widths[k];
    m_width += std::accumulate(widths.begin(), widths.end(), 0.0);
    m_lengths.erase(m_lengths.begin() + first, m_lengths.begin() + last + 1);
    m_widths.erase(m_widths.begin() + first, m_widths.begin() + last + 1);
    m_lengths.insert(m_lengths.begin() + first, lengths.begin(), lengths.end());
    m_widths.insert(m_widths.begin() + first, widths.begin(), widths.end());
    if (m_lengths.empty())
        m_width = 0;
}

double AdvanceIndex::x(const QString &text, int position) const
{
    position = std::clamp(position, 0, int(text.size()));
    if (m_lengths.empty())
        return 0;
    const auto [k, start] = chunkAt(position);
    const double before = std::accumulate(m_widths.begin(), m_widths.begin() + k, 0.0);
    return before + sum(text, start, position);
}

int AdvanceIndex::position(const QString &text, double x) const
{
    if (x <= 0 || m_lengths.empty())
        return 0;
    int start = 0;
    double left = 0;
    std::size_t k = 0;
    while (k + 1 < m_lengths.size() && left + m_widths[k] <= x) {
        left += m_widths[k];
        start += m_lengths[k];
        ++k;
    }
    const int size = int(text.size());
    int i = start;
    while (i < size) {
        const double step = advance(text, i);
        if (left + step > x) {
            // Nearer to the character's right edge: the position after it.
            if (x - left > step / 2)
                ++i;
            break;
        }
        left += step;
        ++i;
    }
    i = std::min(i, size);
    if (i > 0 && i < size && text.at(i).isLowSurrogate() && text.at(i - 1).isHighSurrogate())
        ++i;
    return i;
}

} // namespace zelvorin
