/*
 * Draws a statement onto A4 pages with Pango for the text layout and Cairo for the PDF, or, in a
 * build without them, only reports that no PDF can be made. statement_pdf opens a surface that
 * streams into the caller's string, draws the title, the blocks and the samples in order through
 * one `pages` object, then finishes the surface and checks its status. That object holds the
 * shared state, the current height y: drawing moves it down, and a page break sets it back to the
 * top margin.
 */
#include "package/statement_pdf.h"

#if DERIVATIVE_JUDGE_PDF

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <memory>
#include <tuple>

#if defined(__SANITIZE_ADDRESS__)
// fontconfig, which Pango asks for the fonts, keeps its configuration and caches for
// the life of the process and never frees them: LeakSanitizer would end every run that
// makes a PDF with a report of them (the sanitizer's hooks, read when the process
// starts; the list of what was left out is not printed).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace organiser {

namespace {

// A4 in PostScript points, the unit of a PDF page and so of Cairo's PDF surface.
constexpr double PAGE_WIDTH = 595.276, PAGE_HEIGHT = 841.890;
// The text is 595.276 - 128 = 467.276 points wide.
constexpr double MARGIN = 64, TEXT_WIDTH = PAGE_WIDTH - 2 * MARGIN;
constexpr double LIST_MARGIN = 14, LIST_HANG = 20;  // the list's left edge and its numbers' width
constexpr double CELL_PADDING = 5, RULE_WIDTH = 0.6;

constexpr const char* BODY_FONT = "DejaVu Serif 10.5";
constexpr const char* TITLE_FONT = "DejaVu Sans Bold 19";
constexpr const char* SECTION_FONT = "DejaVu Sans Bold 13";
constexpr const char* SUBSECTION_FONT = "DejaVu Sans Bold 11";
constexpr const char* TABLE_HEAD_FONT = "DejaVu Sans Bold 10";
constexpr const char* MONO_FONT = "DejaVu Sans Mono 10";

// Pango counts 1024 units to a point, so 20 points are 20480. Adding 0.5 rounds correctly only for
// values from 0 up, which is why a negative indent is negated after the conversion.
int pango_units(double points) { return static_cast<int>(points * PANGO_SCALE + 0.5); }

std::string escaped_markup(std::string_view text) {
    // Pango's markup parser rejects a bare & or <, so run text is escaped first. The returned
    // buffer belongs to the caller and is freed once copied.
    char* escaped = g_markup_escape_text(text.data(), static_cast<gssize>(text.size()));
    std::string s(escaped);
    g_free(escaped);
    return s;
}

std::string runs_markup(const std::vector<text_run>& runs) {
    std::string markup;
    for (const text_run& run : runs) {
        std::string open, close;
        // The attributes go into the opening tag only; the closing tag takes the bare name, as in
        // <span font_family="...">text</span>. Closing tags are put in front so that they nest.
        const auto wrap = [&](bool on, const char* tag, const char* attributes = "") {
            if (!on) return;
            open += std::string("<") + tag + attributes + ">";
            close = std::string("</") + tag + ">" + close;
        };
        wrap(run.italic, "i");
        wrap(run.mono, "span", " font_family=\"DejaVu Sans Mono\"");
        wrap(run.superscript, "sup");
        wrap(run.subscript, "sub");
        markup += open + escaped_markup(run.text) + close;
    }
    return markup;
}

// A PangoLayout is a reference-counted GObject, so it is released by dropping the reference, not
// with delete.
struct layout_deleter {
    void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using layout_ptr = std::unique_ptr<PangoLayout, layout_deleter>;

// The pages being drawn: where the next line goes, breaking to a new page when a
// line would cross the bottom margin.
struct pages {
    // Borrowed: statement_pdf creates the context and destroys it after this object is gone.
    cairo_t* cr;
    // Measured from the top of the page and growing downwards; it marks the bottom of what has
    // been drawn so far.
    double y = MARGIN;

    // A layout in `font`, `width` points wide, at 72 dots per inch so that a font's
    // points are the page's points.
    layout_ptr layout(const char* font, double width, const std::string& markup, bool is_markup = true) const {
        layout_ptr l(pango_cairo_create_layout(cr));
        pango_cairo_context_set_resolution(pango_layout_get_context(l.get()), 72);
        // The resolution was changed on the context behind the layout's back, so the layout has to
        // be told to recompute its measures.
        pango_layout_context_changed(l.get());
        PangoFontDescription* description = pango_font_description_from_string(font);
        pango_layout_set_font_description(l.get(), description);
        pango_font_description_free(description);
        pango_layout_set_width(l.get(), pango_units(width));
        // Breaks between words where possible, and inside a word that is wider than the line, such
        // as a long number.
        pango_layout_set_wrap(l.get(), PANGO_WRAP_WORD_CHAR);
        // Plain text is for titles and samples, where & and < must appear as they stand; markup is
        // for runs that runs_markup has already escaped.
        if (is_markup)
            pango_layout_set_markup(l.get(), markup.c_str(), static_cast<int>(markup.size()));
        else
            pango_layout_set_text(l.get(), markup.c_str(), static_cast<int>(markup.size()));
        return l;
    }

    void need(double height) {
        // With the bottom limit at 841.89 - 64 = 777.89, a height of 15 at y = 770 moves to a new
        // page and y returns to 64. At the top of a page no break is made, since a block too tall
        // for any page would otherwise leave a blank one behind.
        if (y + height > PAGE_HEIGHT - MARGIN && y > MARGIN) {
            cairo_show_page(cr);
            y = MARGIN;
        }
    }

    // Draws the layout line by line from the current height at `x`.
    void draw(PangoLayout* l, double x) {
        PangoLayoutIter* it = pango_layout_get_iter(l);
        // The distance from heights within the layout to heights on the page. It changes only at
        // the first line and after a page break: a line at 200 in the layout that opens a new page
        // gets 64 - 200 = -136, and the next line, at 215, lands at 79.
        double shift = 0;
        bool first = true;
        do {
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(it, nullptr, &logical);
            const double top = double(logical.y) / PANGO_SCALE, height = double(logical.height) / PANGO_SCALE;
            if (first || y + height > PAGE_HEIGHT - MARGIN) {
                need(height);
                shift = y - top;
                first = false;
            }
            const double baseline = double(pango_layout_iter_get_baseline(it)) / PANGO_SCALE;
            // A single line is drawn from its baseline, not from its top. The logical x carries
            // the offset of a centred line or a hanging indent, which would be lost if each line
            // started at `x`.
            cairo_move_to(cr, x + double(logical.x) / PANGO_SCALE, baseline + shift);
            pango_cairo_show_layout_line(cr, pango_layout_iter_get_line_readonly(it));
            y = top + height + shift;
        } while (pango_layout_iter_next_line(it));
        pango_layout_iter_free(it);
    }

    double height_of(PangoLayout* l) const {
        // Pango gives the size in its own units, with the wrapped lines counted in.
        int width, height;
        pango_layout_get_size(l, &width, &height);
        return double(height) / PANGO_SCALE;
    }

    void block(const statement_block& b) {
        const std::string markup = runs_markup(b.runs);
        switch (b.kind) {
            case block_kind::section:
            case block_kind::subsection: {
                const layout_ptr l =
                    layout(b.kind == block_kind::section ? SECTION_FONT : SUBSECTION_FONT, TEXT_WIDTH, markup);
                // The space above is added before the check for room, so a heading that moves to a
                // new page starts at the top margin without it.
                y += b.kind == block_kind::section ? 14 : 9;
                need(height_of(l.get()) + 30);  // a heading stays with the text below it
                draw(l.get(), MARGIN);
                y += 5;
                break;
            }
            case block_kind::paragraph: {
                const layout_ptr l = layout(BODY_FONT, TEXT_WIDTH, markup);
                pango_layout_set_justify(l.get(), TRUE);
                draw(l.get(), MARGIN);
                y += 7;
                break;
            }
            case block_kind::list_item: {
                const double width = TEXT_WIDTH - LIST_MARGIN;
                // The number, a tab and the text form one layout. The tab stop puts the text 20
                // points in, and the equal negative indent sets every line after the first at the
                // same place: the number starts at 64 + 14 = 78 and the text at 98.
                const layout_ptr l = layout(BODY_FONT, width, std::to_string(b.number) + ".\t" + markup);
                PangoTabArray* tabs = pango_tab_array_new_with_positions(1, FALSE, PANGO_TAB_LEFT, pango_units(LIST_HANG));
                pango_layout_set_tabs(l.get(), tabs);
                pango_tab_array_free(tabs);
                pango_layout_set_indent(l.get(), -pango_units(LIST_HANG));
                draw(l.get(), MARGIN + LIST_MARGIN);
                y += 4;
                break;
            }
            case block_kind::display: {
                const layout_ptr l = layout(BODY_FONT, TEXT_WIDTH, markup);
                // Centring works on the layout's width, so the layout is still drawn from the left
                // margin.
                pango_layout_set_alignment(l.get(), PANGO_ALIGN_CENTER);
                y += 3;
                draw(l.get(), MARGIN);
                y += 10;
                break;
            }
        }
    }

    // Only adds to Cairo's current path; nothing shows until the caller strokes it.
    void rule(double x0, double y0, double x1, double y1) {
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
    }

    // The sample as a table of two columns, its input and its output, which stays on one
    // page.
    void sample(const statement_sample& s, const std::string& number) {
        // Each column is 233.638 points wide, of which 223.638 remain for text between the
        // paddings.
        const double column = TEXT_WIDTH / 2, inner = column - 2 * CELL_PADDING;
        const layout_ptr head_in = layout(TABLE_HEAD_FONT, inner, "Sample input" + number, false);
        const layout_ptr head_out = layout(TABLE_HEAD_FONT, inner, "Sample output" + number, false);
        // Copies without CR and without the final line feeds, which would add empty lines to the
        // cell: "12 3\r\n" is shown as "12 3".
        std::string input, answer;
        for (const char c : s.input)
            if (c != '\r') input += c;
        for (const char c : s.answer)
            if (c != '\r') answer += c;
        while (!input.empty() && input.back() == '\n') input.pop_back();
        while (!answer.empty() && answer.back() == '\n') answer.pop_back();
        const layout_ptr cell_in = layout(MONO_FONT, inner, input, false);
        const layout_ptr cell_out = layout(MONO_FONT, inner, answer, false);
        // The taller of the two cells sets the height of the row.
        const double head = std::max(height_of(head_in.get()), height_of(head_out.get())) + 2 * CELL_PADDING;
        const double body = std::max(height_of(cell_in.get()), height_of(cell_out.get())) + 2 * CELL_PADDING;
        y += 8;
        // Room is asked for the whole table at once. Its cells are then drawn as whole layouts
        // rather than through draw, which could break them between pages.
        need(head + body);
        const double top = y;
        cairo_set_line_width(cr, RULE_WIDTH);
        cairo_rectangle(cr, MARGIN, top, TEXT_WIDTH, head + body);
        rule(MARGIN + column, top, MARGIN + column, top + head + body);
        rule(MARGIN, top + head, MARGIN + TEXT_WIDTH, top + head);
        // Strokes the frame and both rules together and clears the path, so the text below starts
        // with none pending.
        cairo_stroke(cr);
        for (const auto& [l, x, y0] :
             {std::tuple{head_in.get(), MARGIN, top}, std::tuple{head_out.get(), MARGIN + column, top},
              std::tuple{cell_in.get(), MARGIN, top + head}, std::tuple{cell_out.get(), MARGIN + column, top + head}}) {
            cairo_move_to(cr, x + CELL_PADDING, y0 + CELL_PADDING);
            pango_cairo_show_layout(cr, l);
        }
        y = top + head + body + 8;
    }
};

cairo_status_t append_to_string(void* closure, const unsigned char* data, unsigned int length) {
    // Cairo hands over the file in pieces, which may contain zero bytes, so each is appended by
    // its length.
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool statement_pdf_supported() { return true; }

std::string statement_pdf(const statement_source& source, std::string& pdf) {
    pdf.clear();
    // The surface keeps the address of `pdf` and writes to it until it is finished, so the string
    // must stay in place until then.
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(append_to_string, &pdf, PAGE_WIDTH, PAGE_HEIGHT);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, source.title.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "derivative-judge package");
    // A fixed creation date, not the clock's: a package is a function of its inputs, so
    // that the same tests and flags give the same bytes (and a package can be remade
    // and compared).
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "1970-01-01T00:00:00Z");
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0, 0, 0);
    {
        // The inner scope releases the title's layout and the drawing state before the context is
        // destroyed.
        pages p{cr};
        const layout_ptr title = p.layout(TITLE_FONT, TEXT_WIDTH, source.title, false);
        pango_layout_set_alignment(title.get(), PANGO_ALIGN_CENTER);
        p.draw(title.get(), MARGIN);
        p.y += 14;
        for (const statement_block& b : statement_blocks(source.text)) p.block(b);
        for (size_t k = 0; k < source.samples.size(); ++k)
            p.sample(source.samples[k], sample_number(k, source.samples.size()));
    }
    cairo_destroy(cr);
    // Writes out the last page, for which cairo_show_page was not called, and the end of the file;
    // `pdf` is complete only after this.
    cairo_surface_finish(surface);
    // A surface keeps its error once it has one, so this check also covers the surface calls made
    // earlier. It must be read before the surface is destroyed.
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        // A failure partway may have left some bytes in the string, so they are dropped and the
        // caller gets either a whole file or none.
        pdf.clear();
        return std::string("the statement's PDF could not be made: ") + cairo_status_to_string(status);
    }
    return "";
}

}  // namespace organiser

#else

namespace organiser {

bool statement_pdf_supported() { return false; }

std::string statement_pdf(const statement_source&, std::string& pdf) {
    // Cleared as in the drawing version, so that after a failure `pdf` is empty in both builds.
    pdf.clear();
    return "this derivative-judge was built without Cairo and Pango, and makes no PDF";
}

}  // namespace organiser

#endif
