// A small SVG writer for the report's charts: inline <svg> elements with
// rectangles, lines and text, every text escaped, coordinates to 0.1 px.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace battleai::engine {

class Svg {
 public:
  // Starts an <svg> of width x height with an id and an accessible title.
  Svg(std::string_view id, double width, double height, std::string_view title);

  // A rectangle of class "bar" (or `cls`) whose tooltip is `tip`.
  void bar(double x, double y, double w, double h, std::string_view fill, std::string_view tip,
           std::string_view cls = "bar");
  void line(double x1, double y1, double x2, double y2, std::string_view stroke, double width = 1);
  // anchor: "start", "middle" or "end".
  void text(double x, double y, std::string_view text, std::string_view anchor = "start",
            double size = 12, std::string_view fill = "#333");
  // A line through the points (x, y pairs), of class `cls`.
  void polyline(const std::vector<std::pair<double, double>>& points, std::string_view stroke,
                double width = 2, std::string_view cls = "line");
  // A filled area bounded by the points.
  void polygon(const std::vector<std::pair<double, double>>& points, std::string_view fill,
               double opacity, std::string_view cls = "band");
  // A dot of class `cls` whose tooltip is `tip`.
  void dot(double x, double y, double r, std::string_view fill, std::string_view tip,
           std::string_view cls = "point");
  // The finished element.
  std::string str() const;

 private:
  std::string out_;
};

// Horizontal bars: one row per label; each row holds one or more bars (the
// sources) of stacked segments, each bar with an optional interval.
struct BarSegment {
  double value = 0;
  std::string colour;
  std::string tip;
};
struct Bar {
  std::vector<BarSegment> segments;
  bool has_interval = false;
  double low = 0;
  double high = 0;
  std::string note;  // written after the bar
};
struct BarRow {
  std::string label;
  std::vector<Bar> bars;
};
struct BarChart {
  std::string id;
  std::string title;
  double min = 0;  // the axis; min < 0 draws a zero line
  double max = 1;
  bool percent = false;  // axis labels as percentages of 1
  std::vector<BarRow> rows;
  std::vector<std::pair<std::string, std::string>> legend;  // name, colour
};
std::string draw_bars(const BarChart& chart);

// Vertical columns over bins (a histogram), one colour per series.
struct ColumnChart {
  std::string id;
  std::string title;
  std::vector<std::string> bin_labels;      // under every few bins
  std::vector<std::vector<double>> series;  // [series][bin]
  std::vector<std::string> colours;
  std::vector<std::string> names;
  std::string x_title;
};
std::string draw_columns(const ColumnChart& chart);

// Lines over a numeric x axis, each with an optional band (its interval),
// and level lines across (such as 50%).
struct LineSeries {
  std::string name;
  std::string colour;
  std::vector<double> x, y, low, high;  // low and high empty: no band
  // Marked points on the line (a death, an ultra): x, y, the tooltip, and
  // a cross ("x") or a dot ("o").
  struct Mark {
    double x = 0, y = 0;
    std::string tip;
    char shape = 'o';
  };
  std::vector<Mark> marks;
  bool dots = true;  // a dot with its tooltip at every point
};
struct LineChart {
  std::string id;
  std::string title;
  std::string x_title;
  double y_min = 0, y_max = 1;
  bool percent = false;
  double height = 260;  // of the plot
  std::vector<LineSeries> series;
  std::vector<double> levels;                         // dashed lines at these y values
  std::vector<std::pair<double, std::string>> marks;  // vertical marks at x with a label
};
std::string draw_lines(const LineChart& chart);

// A colour for series i of n, all n distinct: a fixed palette while it
// lasts, then evenly spaced hues in two lightnesses.
std::string series_colour(std::size_t i, std::size_t n);

// The opening of every page the report writes, up to and including its
// heading: the Content-Security-Policy that forbids scripts and fetches, the
// style sheet, and `title` (escaped) as the page's title and <h1>.
std::string page_head(std::string_view title);

// A number as the page prints it: fixed decimals, no grouping.
std::string fixed(double value, int decimals);

}  // namespace battleai::engine
