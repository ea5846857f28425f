/*
 * Draws the progress of one or more runs with cairo: a level panel above an income panel, both
 * against game hours, with a legend at the foot. Write is the way in; it runs the same drawing
 * once on an SVG surface and once on a bitmap saved as PNG, so both pictures show the same.
 * DrawChart fixes the shared time axis and calls DrawPanel for each panel. The exported C function
 * at the end hands out a table with the interface version and the address of Write.
 */
#include "app/simulate/SimulationChart.h"

#include "app/simulate/SimulationOutput.h"

#include <cairo-svg.h>
#include <cairo.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace sp {

namespace {

struct Rgb {
    double r, g, b;
};
// Runs take colours by position and start over after the sixth, so a seventh run shares the first
// one's colour.
constexpr Rgb PALETTE[] = {{0.12, 0.47, 0.71}, {0.84, 0.15, 0.16}, {0.17, 0.63, 0.17},
                           {1.00, 0.50, 0.05}, {0.58, 0.40, 0.74}, {0.55, 0.34, 0.29}};

// The panels end at 40 + 240 + 60 + 240 = 580, which leaves 40 of the height for the lower hour
// labels and the legend. Changing one of these sizes means checking that sum.
constexpr double WIDTH = 900;
constexpr double HEIGHT = 620;
constexpr double LEFT = 80;
constexpr double RIGHT = 30;
constexpr double TOP = 40;
constexpr double PANEL = 240;
constexpr double GAP = 60;

// One panel: y values against game hours; `logScale` for income, which grows by orders of
// magnitude.
struct Panel {
    double top;
    std::string title;
    bool logScale;
    // A plain function pointer, so only lambdas without captures fit.
    double (*value)(const SimulationSample&);
};

// Values below 1 are raised to 1 first, since the logarithm of 0 has no finite place on the axis.
// So 0 lands on 0 and 1000 on 3.
double ToY(double v, bool logScale) { return logScale ? std::log10(std::max(1.0, v)) : v; }

// `x` and `y` mark the left end of the baseline, not a top corner. The text takes the colour set
// last.
void DrawText(cairo_t* cr, double x, double y, const std::string& text, double size = 12) {
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

void DrawPanel(cairo_t* cr, const Panel& panel, const std::vector<SimulationResult>& runs, double maxHours) {
    // Starts at 1, so that a panel without data still has a scale to divide by.
    double yMax = 1;
    for (const auto& run : runs)
        for (const auto& s : run.timeline) yMax = std::max(yMax, ToY(panel.value(s), panel.logScale));
    // Whole steps: levels and decades of gold.
    const int ticks = 5;
    // A highest level of 12 gives ceil(12 / 5) = 3 and an axis up to 15. On the log panel, an
    // income of 1e7 gives a step of 2 and an axis up to 1e10.
    const double step = std::max(1.0, std::ceil(yMax / ticks));
    yMax = step * ticks;
    const double plotWidth = WIDTH - LEFT - RIGHT;
    // `maxHours` must be above 0, which DrawChart sees to. On a 24 hour chart, hour 12 falls at 80
    // + 0.5 * 790 = 475.
    auto px = [&](double h) { return LEFT + h / maxHours * plotWidth; };
    // Cairo's y grows downwards, so the value is taken off the panel's lower edge.
    auto py = [&](double v) { return panel.top + PANEL - v / yMax * PANEL; };

    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, LEFT, panel.top, plotWidth, PANEL);
    cairo_stroke(cr);
    DrawText(cr, LEFT, panel.top - 8, panel.title, 14);
    for (int i = 0; i <= ticks; ++i) {
        const double v = step * i;
        // On the log panel `v` is already the exponent, so 3 is labelled 1e3.
        const std::string label = panel.logScale ? fmt::format("1e{:.0f}", v) : fmt::format("{:.0f}", v);
        DrawText(cr, 8, py(v) + 4, label, 11);
        const double h = maxHours * i / ticks;
        DrawText(cr, px(h) - 10, panel.top + PANEL + 16, fmt::format("{:.3g} h", h), 11);
    }
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const Rgb c = PALETTE[r % std::size(PALETTE)];
        // World unlocks after the start, dashed in the run's colour.
        const double dash[] = {4, 4};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_set_source_rgba(cr, c.r, c.g, c.b, 0.6);
        for (const auto& [world, h] : runs[r].worldHours) {
            // Worlds open from the start are recorded at hour 0 and would only draw over the
            // frame.
            if (h <= 0) continue;
            cairo_move_to(cr, px(h), panel.top);
            cairo_line_to(cr, px(h), panel.top + PANEL);
            cairo_stroke(cr);
            DrawText(cr, px(h) + 3, panel.top + 14, fmt::format("world {}", world), 10);
        }
        // The dash pattern stays in the context until changed; without this the curve would be
        // dashed too.
        cairo_set_dash(cr, nullptr, 0, 0);
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
        cairo_set_line_width(cr, 1.5);
        bool first = true;
        for (const auto& s : runs[r].timeline) {
            const double x = px(s.hours), y = py(ToY(panel.value(s), panel.logScale));
            // The first point has to move. The labels drawn before leave a current point behind,
            // and a line from there would cross the panel.
            if (first) cairo_move_to(cr, x, y);
            else cairo_line_to(cr, x, y);
            first = false;
        }
        cairo_stroke(cr);
    }
}

void DrawChart(cairo_t* cr, const std::vector<SimulationResult>& runs) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    // Paints the whole surface white, as a new bitmap would otherwise be black.
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    // At least one minute, so runs with empty timelines do not lead to a division by zero. The
    // longest run sets the axis for both panels.
    double maxHours = 1.0 / 60;
    for (const auto& run : runs)
        if (!run.timeline.empty()) maxHours = std::max(maxHours, run.timeline.back().hours);
    DrawPanel(cr, {TOP, "Level", false, [](const SimulationSample& s) { return double(s.level); }}, runs, maxHours);
    DrawPanel(cr, {TOP + PANEL + GAP, "Income per hour (gold, log scale)", true,
                   [](const SimulationSample& s) { return s.incomePerHour; }},
              runs, maxHours);
    // The legend: one colour per strategy.
    double x = LEFT;
    const double y = HEIGHT - 14;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const Rgb c = PALETTE[r % std::size(PALETTE)];
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
        cairo_rectangle(cr, x, y - 10, 14, 10);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        DrawText(cr, x + 18, y, runs[r].strategy, 12);
        // The width of the name is estimated at 8 per character and not measured: "returns:2"
        // moves the next entry on by 30 + 72 = 102.
        x += 30 + 8.0 * static_cast<double>(runs[r].strategy.size());
    }
}

bool Write(const std::vector<SimulationResult>& runs, const std::filesystem::path& dir, std::string* error) {
    const std::string svg = (dir / SimulationOutput::CHART_SVG).string();
    cairo_surface_t* vector = cairo_svg_surface_create(svg.c_str(), WIDTH, HEIGHT);
    cairo_t* cr = cairo_create(vector);
    DrawChart(cr, runs);
    cairo_destroy(cr);
    // Finishing writes out the SVG, so the status read next also covers errors from writing. It
    // must be read before the surface is destroyed.
    cairo_surface_finish(vector);
    const cairo_status_t svgStatus = cairo_surface_status(vector);
    cairo_surface_destroy(vector);

    // No alpha channel is needed, because the chart paints its own background.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(WIDTH), int(HEIGHT));
    cr = cairo_create(image);
    DrawChart(cr, runs);
    cairo_destroy(cr);
    const cairo_status_t pngStatus = cairo_surface_write_to_png(image, (dir / SimulationOutput::CHART_PNG).string().c_str());
    cairo_surface_destroy(image);
    // Both files are attempted even if the first fails. When both fail, the message gives the
    // SVG's reason; `error` may be null.
    if (svgStatus == CAIRO_STATUS_SUCCESS && pngStatus == CAIRO_STATUS_SUCCESS) return true;
    if (error)
        *error = fmt::format("cannot draw the chart in {}: {}", dir.string(),
                             cairo_status_to_string(svgStatus != CAIRO_STATUS_SUCCESS ? svgStatus : pngStatus));
    return false;
}

}  // namespace

}  // namespace sp

// The module's entry, looked up by SimulationChart::ENTRY_SYMBOL.
extern "C" __attribute__((visibility("default"))) const void* splashpark_simulation_chart() {
    // Being static, the table stays valid after the call for as long as the module is loaded. The
    // C linkage keeps the symbol's name plain, so it can be looked up by string.
    static const sp::SimulationChart chart{sp::SimulationChart::INTERFACE_VERSION, &sp::Write};
    return &chart;
}
