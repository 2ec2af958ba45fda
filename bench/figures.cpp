// Medians, the 99th percentile, and the report line.
#include "bench/figures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <sstream>

namespace bench {

void Samples::append(const Samples& other)
{
    m_values.insert(m_values.end(), other.m_values.begin(), other.m_values.end());
}

double Samples::quantile(double q) const
{
    if (m_values.empty())
        return std::nan("");
    // The sort works on a copy, so the samples stay in the order they were added.
    std::vector<double> sorted = m_values;
    std::sort(sorted.begin(), sorted.end());
    // For q = 0.99, 150 samples give 148.5, rounded up to rank 149, which is index 148. The clamp
    // keeps the rank between 1 and the sample count.
    const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

// The mean of the two middle samples when their number is even.
double Samples::median() const
{
    if (m_values.empty())
        return std::nan("");
    std::vector<double> sorted = m_values;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t half = sorted.size() / 2;
    // Sorted samples 1, 2, 4, 9 give half = 2 and so (2 + 4) / 2 = 3; with three samples half = 1
    // is the middle one.
    return sorted.size() % 2 ? sorted[half] : (sorted[half - 1] + sorted[half]) / 2;
}

double Samples::p99() const { return quantile(0.99); }

Figure figureOf(
    const std::string& key, const std::string& variant, const Samples& samples, bool distribution)
{
    Figure figure { key, variant, samples.median(), {}, samples.size() };
    if (distribution)
        figure.p99 = samples.p99();
    return figure;
}

std::string formatFigure(const Figure& figure)
{
    std::ostringstream line;
    line.precision(9);
    // Fields are parted by single spaces and parseFigure splits on whitespace, so key and variant
    // must be nonempty and hold no spaces. A missing p99 is written as "-" to keep the field count
    // the same.
    line << "figure " << figure.key << ' ' << figure.variant << ' ' << figure.median << ' ';
    if (figure.p99)
        line << *figure.p99;
    else
        line << '-';
    line << ' ' << figure.samples;
    return line.str();
}

std::optional<Figure> parseFigure(const std::string& line)
{
    std::istringstream in(line);
    std::string tag;
    std::string p99;
    Figure figure;
    // The p99 is read as text because it may be "-". Lines of another kind, such as "sizes ...",
    // yield no figure.
    if (!(in >> tag >> figure.key >> figure.variant >> figure.median >> p99 >> figure.samples)
        || tag != "figure")
        return {};
    if (p99 != "-")
        figure.p99 = std::stod(p99);
    return figure;
}

} // namespace bench
