// The report's SVG writer and its two chart shapes.
#include "report_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "battleai/engine/report.h"

namespace battleai::engine {

namespace {

// Rounding before formatting lets the zero test in fixed catch small negatives: -0.04 becomes -0
// here and prints as "0.0" rather than "-0.0".
std::string px(double v) {
  return fixed(std::round(v * 10) / 10, 1);
}

// The order decides which series gets which colour, and series_colour reads the length with
// std::size, so adding an entry also raises the count at which it switches to computed hues.
constexpr const char* kPalette[] = {"#4e79a7", "#f28e2b", "#59a14f", "#e15759", "#76b7b2",
                                    "#edc948", "#b07aa1", "#ff9da7", "#9c755f", "#bab0ac",
                                    "#2f4b7c", "#a05195", "#d45087", "#665191", "#008080"};
// Sizes are in SVG user units. All three chart functions use kWidth; the label, bar and axis
// constants belong to draw_bars, whose plot is 760 - 215 - 70 = 475 wide.
constexpr double kWidth = 760;
constexpr double kLabelWidth = 215;
constexpr double kRight = 70;  // room for the notes after the bars
constexpr double kBarHeight = 16;
constexpr double kBarGap = 3;
constexpr double kRowGap = 8;
constexpr double kTop = 10;
constexpr double kAxis = 28;  // the axis labels under the plot

// A round step for about `ticks` axis divisions of `span`.
double axis_step(double span, int ticks) {
  // A zero span has no logarithm to work with; returning 1 also keeps the callers' tick loops
  // moving forward.
  if (span <= 0) return 1;
  const double raw = span / ticks;
  // The raw step is rounded up to 1, 2, 2.5, 5 or 10 times its power of ten, so there are at most
  // about `ticks` divisions. A span of 47 with 5 ticks gives raw 9.4, magnitude 1 and step 10.
  const double magnitude = std::pow(10, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
    if (m * magnitude >= raw) return m * magnitude;
  }
  // Reached only when floating-point error leaves raw just above ten times the magnitude.
  return 10 * magnitude;
}

// With percent set, v is a fraction: 0.25 prints as "25%". Otherwise 20000 prints as "20k" and
// 1500000 as "1.5M".
std::string axis_label(double v, bool percent) {
  if (percent) return fixed(100 * v, 0) + "%";
  if (std::fabs(v) >= 1e6) return fixed(v / 1e6, 1) + "M";
  if (std::fabs(v) >= 1e4) return fixed(v / 1e3, 0) + "k";
  // Tick values are built by repeated addition, so a whole number may arrive slightly off; the
  // tolerance still prints it without a decimal.
  return fixed(v, std::fabs(v - std::round(v)) < 1e-9 ? 0 : 1);
}

}  // namespace

// Up to the palette's length colours come from the table, which also covers n = 0 before the
// division. Beyond it hues are spread evenly and lightness alternates to separate neighbours: i =
// 5 of n = 20 gives hsl(90,62%,60%).
std::string series_colour(std::size_t i, std::size_t n) {
  if (n <= std::size(kPalette)) return kPalette[i % std::size(kPalette)];
  const double hue = 360.0 * static_cast<double>(i) / static_cast<double>(n);
  return "hsl(" + fixed(hue, 0) + ",62%," + (i % 2 == 0 ? "40%" : "60%") + ")";
}

std::string fixed(double value, int decimals) {
  if (value == 0) value = 0;  // no "-0"
  // snprintf bounds the output, so a number needing more than 63 characters is cut short.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

// Writes the opening tag and leaves the root element open; the drawing methods append to out_ and
// str() supplies the closing tag. The viewBox matches width and height, so one unit is one pixel
// at natural size.
Svg::Svg(std::string_view id, double width, double height, std::string_view title) {
  out_ = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart\" id=\"" + html_escape(id) +
         "\" width=\"" + px(width) + "\" height=\"" + px(height) + "\" viewBox=\"0 0 " + px(width) +
         " " + px(height) + "\" role=\"img\" aria-label=\"" + html_escape(title) + "\"><title>" +
         html_escape(title) + "</title>";
}

// x and y give the top left corner. Negative sizes become 0 because SVG does not allow them on a
// rect. The nested title is what browsers show as the hover tip.
void Svg::bar(double x, double y, double w, double h, std::string_view fill, std::string_view tip,
              std::string_view cls) {
  out_ += "<rect class=\"" + html_escape(cls) + "\" x=\"" + px(x) + "\" y=\"" + px(y) +
          "\" width=\"" + px(std::max(0.0, w)) + "\" height=\"" + px(std::max(0.0, h)) +
          "\" fill=\"" + html_escape(fill) + "\"><title>" + html_escape(tip) + "</title></rect>";
}

void Svg::line(double x1, double y1, double x2, double y2, std::string_view stroke, double width) {
  out_ += "<line x1=\"" + px(x1) + "\" y1=\"" + px(y1) + "\" x2=\"" + px(x2) + "\" y2=\"" + px(y2) +
          "\" stroke=\"" + html_escape(stroke) + "\" stroke-width=\"" + px(width) + "\"/>";
}

// y is the text's baseline, not its top, which is why callers add a few units to centre a label on
// a line. The anchor says which part of the text sits at x.
void Svg::text(double x, double y, std::string_view text, std::string_view anchor, double size,
               std::string_view fill) {
  out_ += "<text x=\"" + px(x) + "\" y=\"" + px(y) + "\" text-anchor=\"" + html_escape(anchor) +
          "\" font-size=\"" + px(size) + "\" fill=\"" + html_escape(fill) + "\">" +
          html_escape(text) + "</text>";
}

// Without fill="none" SVG would fill the area enclosed by the line.
void Svg::polyline(const std::vector<std::pair<double, double>>& points, std::string_view stroke,
                   double width, std::string_view cls) {
  out_ += "<polyline class=\"" + html_escape(cls) + "\" fill=\"none\" stroke=\"" +
          html_escape(stroke) + "\" stroke-width=\"" + px(width) + "\" points=\"";
  for (const auto& [x, y] : points)
    out_ += px(x) + "," + px(y) + " ";
  out_ += "\"/>";
}

// SVG closes the shape itself, so callers need not repeat the first point. Opacity goes through
// fixed with two decimals, since px would keep only one.
void Svg::polygon(const std::vector<std::pair<double, double>>& points, std::string_view fill,
                  double opacity, std::string_view cls) {
  out_ += "<polygon class=\"" + html_escape(cls) + "\" fill=\"" + html_escape(fill) +
          "\" fill-opacity=\"" + fixed(opacity, 2) + "\" points=\"";
  for (const auto& [x, y] : points)
    out_ += px(x) + "," + px(y) + " ";
  out_ += "\"/>";
}

void Svg::dot(double x, double y, double r, std::string_view fill, std::string_view tip,
              std::string_view cls) {
  out_ += "<circle class=\"" + html_escape(cls) + "\" cx=\"" + px(x) + "\" cy=\"" + px(y) +
          "\" r=\"" + px(r) + "\" fill=\"" + html_escape(fill) + "\"><title>" + html_escape(tip) +
          "</title></circle>";
}

// Layout comes first, because the Svg constructor needs the final height; drawing then runs back
// to front. y must be at least as long as x in each series, as must low and high when low is not
// empty, and y_max must exceed y_min because Y divides by their difference.
std::string draw_lines(const LineChart& chart) {
  const double left = 60, right = 20, top = 16, plot_h = chart.height, bottom = 48;
  // The legend: as many rows of names as it takes.
  double legend_h = 0;
  if (chart.series.size() > 1) {
    double lx = left;
    legend_h = 18;
    for (const LineSeries& s : chart.series) {
      // Text width is estimated at 7 units per byte plus 24 for the key and gap. Ten-byte names
      // take 94 each, so seven fit on a row and the eighth wraps.
      const double w = 24 + 7 * static_cast<double>(s.name.size());
      // The second test stops a name wider than a whole row from leaving an empty row before it.
      if (lx + w > kWidth && lx > left) {
        lx = left;
        legend_h += 16;
      }
      lx += w;
    }
  }
  const double width = kWidth, height = top + plot_h + bottom + legend_h;
  const double plot_w = width - left - right;
  double x_min = 0, x_max = 1;
  bool any = false;
  for (const LineSeries& s : chart.series) {
    for (double x : s.x) {
      // The first x replaces the 0 to 1 defaults, so data from 100 to 200 is not stretched back to
      // 0.
      x_min = any ? std::min(x_min, x) : x;
      x_max = any ? std::max(x_max, x) : x;
      any = true;
    }
  }
  // A single distinct x would make X divide by zero; x = 5 alone gives the range 5 to 6.
  if (!(x_max > x_min)) x_max = x_min + 1;
  const auto X = [&](double x) { return left + plot_w * (x - x_min) / (x_max - x_min); };
  const auto Y = [&](double y) {
    // Values outside the axis range are drawn on its edge. The subtraction from 1 flips the scale,
    // since SVG's y grows downwards. X has no such clamp.
    const double c = std::clamp(y, chart.y_min, chart.y_max);
    return top + plot_h * (1 - (c - chart.y_min) / (chart.y_max - chart.y_min));
  };
  Svg svg(chart.id, width, height, chart.title);
  const double ystep = axis_step(chart.y_max - chart.y_min, 5);
  // Grid lines count up from y_min itself; the small tolerance keeps the last one when repeated
  // addition overshoots y_max slightly.
  for (double v = chart.y_min; v <= chart.y_max + 1e-9; v += ystep) {
    svg.line(left, Y(v), left + plot_w, Y(v), "#e5e5e5");
    svg.text(left - 6, Y(v) + 4, axis_label(v, chart.percent), "end", 11, "#555");
  }
  const double xstep = axis_step(x_max - x_min, 8);
  // Starts at the first multiple of the step inside the range: x from 3 to 47 gives step 10 and
  // ticks at 10, 20, 30 and 40.
  for (double v = std::ceil(x_min / xstep) * xstep; v <= x_max + 1e-9; v += xstep) {
    svg.line(X(v), top + plot_h, X(v), top + plot_h + 4, "#555");
    svg.text(X(v), top + plot_h + 17, axis_label(v, false), "middle", 11, "#555");
  }
  svg.text(left + plot_w / 2, top + plot_h + 36, chart.x_title, "middle", 12);
  svg.line(left, top + plot_h, left + plot_w, top + plot_h, "#555");
  svg.line(left, top, left, top + plot_h, "#555");
  for (double level : chart.levels)
    svg.line(left, Y(level), left + plot_w, Y(level), "#999", 1);
  for (const LineSeries& s : chart.series) {
    // An empty low means the series has no band. Otherwise the outline runs left to right along
    // high and back along low, so the polygon does not cross itself.
    if (!s.low.empty()) {
      std::vector<std::pair<double, double>> band;
      for (std::size_t i = 0; i < s.x.size(); ++i)
        band.emplace_back(X(s.x[i]), Y(s.high[i]));
      // The test reads i before decrementing it, so the unsigned index ends after 0 and an empty
      // series is skipped.
      for (std::size_t i = s.x.size(); i-- > 0;)
        band.emplace_back(X(s.x[i]), Y(s.low[i]));
      svg.polygon(band, s.colour, 0.2);
    }
    std::vector<std::pair<double, double>> line;
    for (std::size_t i = 0; i < s.x.size(); ++i)
      line.emplace_back(X(s.x[i]), Y(s.y[i]));
    svg.polyline(line, s.colour, s.dots ? 2 : 1.5);
    for (const LineSeries::Mark& m : s.marks) {
      // An 'x' mark is two crossed strokes inside an unfilled circle of radius 5; any other shape
      // is a small filled dot.
      if (m.shape == 'x') {
        svg.line(X(m.x) - 4, Y(m.y) - 4, X(m.x) + 4, Y(m.y) + 4, s.colour, 2);
        svg.line(X(m.x) - 4, Y(m.y) + 4, X(m.x) + 4, Y(m.y) - 4, s.colour, 2);
      }
      svg.dot(X(m.x), Y(m.y), m.shape == 'x' ? 5 : 3.5, m.shape == 'x' ? "none" : s.colour, m.tip,
              m.shape == 'x' ? "death" : "mark");
    }
    for (std::size_t i = 0; s.dots && i < s.x.size(); ++i) {
      // A percent series with 0.5 and bounds 0.4 and 0.6 at x = 20 reads "name at 20: 50.00%
      // (40.00% to 60.00%)".
      std::string tip = s.name + " at " + axis_label(s.x[i], false) + ": " +
                        (chart.percent ? fixed(100 * s.y[i], 2) + "%" : fixed(s.y[i], 2));
      if (!s.low.empty())
        tip += chart.percent
                   ? " (" + fixed(100 * s.low[i], 2) + "% to " + fixed(100 * s.high[i], 2) + "%)"
                   : " (" + fixed(s.low[i], 2) + " to " + fixed(s.high[i], 2) + ")";
      svg.dot(X(s.x[i]), Y(s.y[i]), 3.5, s.colour, tip);
    }
  }
  // These vertical markers are drawn after the series so they lie on top. Their x values take no
  // part in the range computed above.
  for (const auto& [x, label] : chart.marks) {
    svg.line(X(x), top, X(x), top + plot_h, "#c8553d", 1.5);
    svg.text(X(x) + 4, top + 12, label, "start", 11, "#c8553d");
  }
  if (chart.series.size() > 1) {
    // The wrapping must match the measuring loop at the top of the function, or the legend will
    // not fit the height reserved for it.
    double lx = left, ly = top + plot_h + bottom + 4;
    for (const LineSeries& s : chart.series) {
      const double w = 24 + 7 * static_cast<double>(s.name.size());
      if (lx + w > kWidth && lx > left) {
        lx = left;
        ly += 16;
      }
      svg.bar(lx, ly, 10, 10, s.colour, s.name, "key");
      svg.text(lx + 14, ly + 9, s.name, "start", 11);
      lx += w;
    }
  }
  return svg.str();
}

// Closes a copy and leaves out_ open, so it can be called again or followed by more drawing.
std::string Svg::str() const {
  return out_ + "</svg>";
}

// The height is summed before drawing and the later y steps must add up to the same total. One row
// of two bars without a legend takes 10 + 28 + 2 * 19 + 8 = 84.
std::string draw_bars(const BarChart& chart) {
  double height = kTop + kAxis;
  for (const BarRow& row : chart.rows)
    height += static_cast<double>(row.bars.size()) * (kBarHeight + kBarGap) + kRowGap;
  // The legend's keys, in lines under the axis.
  std::vector<std::pair<double, double>> keys;  // x, line
  double lx = kLabelWidth, lines = chart.legend.empty() ? 0 : 1;
  for (const auto& entry : chart.legend) {
    const double w = 28 + 7 * static_cast<double>(entry.first.size());
    if (lx + w > kWidth && lx > kLabelWidth) {
      lx = kLabelWidth;
      lines += 1;
    }
    // Positions are kept by legend index and reused when the keys are drawn, so the wrapping is
    // worked out once.
    keys.emplace_back(lx, lines - 1);
    lx += w;
  }
  const double legend_height = 20 * lines + (lines > 0 ? 4 : 0);
  height += legend_height;
  Svg svg(chart.id, kWidth, height, chart.title);

  const double plot_left = kLabelWidth;
  const double plot_width = kWidth - kLabelWidth - kRight;
  // Equal limits would give a zero span and a division by zero in xof.
  const double span = chart.max > chart.min ? chart.max - chart.min : 1;
  auto xof = [&](double v) {
    // Clamping cuts bars and intervals off at the plot's edge; if min is above 0, bars start at
    // the left edge.
    return plot_left + plot_width * (std::clamp(v, chart.min, chart.max) - chart.min) / span;
  };
  const double plot_bottom = height - kAxis - legend_height;

  // Grid and axis labels.
  const double step = axis_step(span, 5);
  for (double v = std::ceil(chart.min / step) * step; v <= chart.max + step * 1e-9; v += step) {
    // The zero line is darker. It is found with a tolerance, as repeated addition may land close
    // to 0 without reaching it.
    svg.line(xof(v), kTop, xof(v), plot_bottom, std::abs(v) < step * 1e-9 ? "#555" : "#ddd");
    svg.text(xof(v), plot_bottom + 16, axis_label(v, chart.percent), "middle", 11, "#555");
  }

  // Half a gap goes above the first row; the other half remains below the last.
  double y = kTop + kRowGap / 2;
  for (const BarRow& row : chart.rows) {
    const double row_height = static_cast<double>(row.bars.size()) * (kBarHeight + kBarGap);
    // A long label in a smaller size, so that it stays inside the margin.
    const double size = row.label.size() > 30
                            ? std::max(8.0, 12 * 30.0 / static_cast<double>(row.label.size()))
                            : 12;
    svg.text(plot_left - 8, y + row_height / 2 + 4, row.label, "end", size);
    for (const Bar& bar : row.bars) {
      double at = 0;
      for (const BarSegment& s : bar.segments) {
        // Segments of one sign stack away from zero.
        const double from = at;
        at += s.value;
        // A negative segment moves the running total left, so the ends are sorted to keep the
        // width positive. Values 3 and 2 cover 0 to 3 and 3 to 5.
        const double x1 = xof(std::min(from, at));
        const double x2 = xof(std::max(from, at));
        svg.bar(x1, y, x2 - x1, kBarHeight, s.colour, s.tip);
      }
      // For a negative total the note sits just right of zero, clear of the bar. An interval
      // reaching further right pushes it past the upper cap.
      double note_x = xof(std::max(0.0, at)) + 6;
      if (bar.has_interval) {
        const double mid = y + kBarHeight / 2;
        svg.line(xof(bar.low), mid, xof(bar.high), mid, "#111", 1.5);
        svg.line(xof(bar.low), mid - 5, xof(bar.low), mid + 5, "#111", 1.5);
        svg.line(xof(bar.high), mid - 5, xof(bar.high), mid + 5, "#111", 1.5);
        note_x = std::max(note_x, xof(bar.high) + 6);
      }
      if (!bar.note.empty()) svg.text(note_x, y + kBarHeight - 3, bar.note, "start", 11);
      y += kBarHeight + kBarGap;
    }
    y += kRowGap;
  }

  for (std::size_t i = 0; i < chart.legend.size(); ++i) {
    const auto& [name, colour] = chart.legend[i];
    const double ky = height - legend_height + 4 + 20 * keys[i].second;
    svg.bar(keys[i].first, ky, 12, 12, colour, name, "key");
    svg.text(keys[i].first + 16, ky + 10, name, "start", 11);
  }
  return svg.str();
}

// Each series holds one value per bin, and a bin's columns stand side by side. Series may differ
// in length, and missing names, colours or labels get fallbacks.
std::string draw_columns(const ColumnChart& chart) {
  const double height = 240;
  const double left = 56, right = 16, top = 10, bottom = 44;
  Svg svg(chart.id, kWidth, height, chart.title);
  std::size_t bins = 0;
  double top_value = 0;
  for (const auto& s : chart.series) {
    bins = std::max(bins, s.size());
    for (double v : s)
      top_value = std::max(top_value, v);
  }
  const double plot_width = kWidth - left - right;
  const double plot_height = height - top - bottom;
  const double step = axis_step(std::max(1.0, top_value), 4);
  // Rounds the axis up to a whole step: a top value of 37 gives step 10 and ymax 40. The lower
  // bound of one step keeps yof from dividing by zero when all values are 0.
  const double ymax = std::max(step, std::ceil(top_value / step) * step);
  auto yof = [&](double v) { return top + plot_height * (1 - v / ymax); };
  for (double v = 0; v <= ymax + step * 1e-9; v += step) {
    svg.line(left, yof(v), kWidth - right, yof(v), v == 0 ? "#555" : "#ddd");
    svg.text(left - 6, yof(v) + 4, axis_label(v, false), "end", 11, "#555");
  }
  // With no bins the result is just the axis, returned before the division by bins.
  if (bins == 0) return svg.str();
  const double slot = plot_width / static_cast<double>(bins);
  const double n = static_cast<double>(std::max<std::size_t>(1, chart.series.size()));
  // Two units of each slot stay free between bins. With 8 bins and 2 series a slot is 86 and each
  // column 42; the minimum of 1 keeps crowded columns visible.
  const double width = std::max(1.0, (slot - 2) / n);
  // This is bins / 10 rounded up, so at most ten labels appear: 25 bins label every third one.
  const std::size_t label_every = std::max<std::size_t>(1, (bins + 9) / 10);
  for (std::size_t b = 0; b < bins; ++b) {
    const double x = left + slot * static_cast<double>(b) + 1;
    for (std::size_t s = 0; s < chart.series.size(); ++s) {
      const double v = b < chart.series[s].size() ? chart.series[s][b] : 0;
      const std::string label = b < chart.bin_labels.size() ? chart.bin_labels[b] : "";
      const std::string name = s < chart.names.size() ? chart.names[s] + ": " : "";
      svg.bar(x + width * static_cast<double>(s), yof(v), width, yof(0) - yof(v),
              s < chart.colours.size() ? chart.colours[s] : "#4878a8",
              name + label + " ticks: " + fixed(v, 0) + " battles");
    }
    if (b % label_every == 0 && b < chart.bin_labels.size()) {
      svg.line(x - 1, yof(0), x - 1, yof(0) + 4, "#555");
      const std::string& label = chart.bin_labels[b];
      // Only the part before the first space is shown, under the bin's left edge; a label without
      // a space is shown whole.
      svg.text(x - 1, yof(0) + 16, label.substr(0, label.find(' ')), "middle", 11, "#555");
    }
  }
  svg.text(left + plot_width / 2, height - 8, chart.x_title, "middle", 11, "#555");
  return svg.str();
}

}  // namespace battleai::engine
