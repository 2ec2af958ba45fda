// Samples of a measured quantity, and the one-line form in which a measuring process reports
// a figure to the process that prints the table.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace bench {

class Samples
{
public:
    void add(double value) { m_values.push_back(value); }
    void append(const Samples& other);
    std::size_t size() const { return m_values.size(); }
    bool empty() const { return m_values.empty(); }
    double median() const;
    // Nearest rank: the smallest sample that at least 99 % of the samples do not exceed.
    double p99() const;

private:
    double quantile(double q) const;
    std::vector<double> m_values;
};

// The variant of a figure of the program itself; every other variant is a baseline it is judged
// against: "floor" for a bare Qt window doing the same, "spin" for a sort whose pause spins.
inline constexpr const char* programVariant = "program";

// key: what was measured; variant: programVariant or a baseline's; p99 only where the figure is
// a distribution.
struct Figure
{
    std::string key;
    std::string variant;
    double median = 0;
    std::optional<double> p99;
    std::size_t samples = 0;
};

Figure figureOf(
    const std::string& key, const std::string& variant, const Samples& samples, bool distribution);
std::string formatFigure(const Figure& figure);
std::optional<Figure> parseFigure(const std::string& line);

} // namespace bench
