/*
 * Converts between statements and HTML in both directions. statement_html walks the blocks of a
 * statement source in order, renders the runs of each with runs_html and adds the samples as
 * tables, while html_text reduces a page to its text. Text from the source passes through
 * html_escaped before it enters the page, and the tags are added around the result, so markup in a
 * statement shows as characters.
 */
#include "package/statement_html.h"

namespace organiser {

std::string html_text(std::string_view html) {
    std::string text;
    const size_t head_end = html.find("</head>");
    // Reading starts just after the seven characters of "</head>", which drops the title and style
    // text too. The search is case-sensitive, and without a match the whole document is read.
    size_t at = head_end == std::string_view::npos ? 0 : head_end + 7;
    static const std::pair<const char*, const char*> ENTITIES[] = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&nbsp;", " "}};
    while (at < html.size()) {
        if (html[at] == '<') {
            const size_t close = html.find('>', at);
            // A '<' that is never closed drops the rest of the document.
            at = close == std::string_view::npos ? html.size() : close + 1;
            continue;
        }
        bool entity = false;
        // Decoded text is not scanned again: "&amp;lt;" yields "&", then "lt;" is copied as it is,
        // so the result is "&lt;" and not "<".
        for (const auto& [name, value] : ENTITIES)
            if (html.substr(at, std::char_traits<char>::length(name)) == name) {
                text += value;
                at += std::char_traits<char>::length(name);
                entity = true;
                break;
            }
        if (!entity) text += html[at++];
    }
    return text;
}

std::string html_escaped(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\r': break;  // CR LF shows as LF
            default: escaped += c;
        }
    }
    return escaped;
}

namespace {

std::string runs_html(const std::vector<text_run>& runs) {
    std::string html;
    for (const text_run& run : runs) {
        std::string open, close;
        // Opening tags are appended and closing tags put in front, so they nest properly: italic
        // with superscript gives <i><sup>text</sup></i>.
        const auto wrap = [&](bool on, const char* tag) {
            if (!on) return;
            open += std::string("<") + tag + ">";
            close = std::string("</") + tag + ">" + close;
        };
        wrap(run.italic, "i");
        wrap(run.mono, "code");
        wrap(run.superscript, "sup");
        wrap(run.subscript, "sub");
        html += open + html_escaped(run.text) + close;
    }
    return html;
}

const char* const STYLE =
    "body{font-family:'DejaVu Serif',serif;max-width:42em;margin:2em auto;padding:0 1em;line-height:1.45}"
    "h1{font-family:'DejaVu Sans',sans-serif;text-align:center}"
    "h2,h3{font-family:'DejaVu Sans',sans-serif}"
    "p.display{text-align:center}"
    "table.sample{border-collapse:collapse;margin:1em 0}"
    "table.sample th,table.sample td{border:1px solid #444;padding:.3em .8em;text-align:left;vertical-align:top}"
    "table.sample pre{margin:0;font-family:'DejaVu Sans Mono',monospace}";

}  // namespace

std::string statement_html(std::string_view title, std::string_view latex, std::string& unknown) {
    const statement_source source = latex_statement_source(title, latex, {});
    // This pass serves only to fill `unknown`; its blocks are discarded, and the overload below
    // reads the text again for the page.
    statement_blocks(source.text, &unknown);
    return statement_html(source);
}

std::string statement_html(const statement_source& source) {
    std::string html = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                       html_escaped(source.title) + "</title>\n<style>" + STYLE + "</style>\n</head>\n<body>\n<h1>" +
                       html_escaped(source.title) + "</h1>\n";
    bool in_list = false;
    for (const statement_block& block : statement_blocks(source.text)) {
        const bool item = block.kind == block_kind::list_item;
        // A number of 1 inside a list starts a new one, so items 1, 2, 1 make two lists. The
        // numbers themselves are not written, as the browser counts the items of each <ol>.
        if (item && (!in_list || block.number == 1)) {
            if (in_list) html += "</ol>\n";
            html += "<ol>\n";
        }
        // The list must close before the next block's own tag is written, or that block would land
        // inside it.
        if (!item && in_list) html += "</ol>\n";
        in_list = item;
        const std::string body = runs_html(block.runs);
        switch (block.kind) {
            case block_kind::section: html += "<h2>" + body + "</h2>\n"; break;
            case block_kind::subsection: html += "<h3>" + body + "</h3>\n"; break;
            case block_kind::paragraph: html += "<p>" + body + "</p>\n"; break;
            case block_kind::list_item: html += "<li>" + body + "</li>\n"; break;
            case block_kind::display: html += "<p class=\"display\">" + body + "</p>\n"; break;
        }
    }
    // A list that ends the statement has no later block to close it.
    if (in_list) html += "</ol>\n";
    for (size_t k = 0; k < source.samples.size(); ++k) {
        const std::string number = sample_number(k, source.samples.size());
        html += "<table class=\"sample\">\n<tr><th>Sample input" + number + "</th><th>Sample output" + number +
                "</th></tr>\n<tr><td><pre>" + html_escaped(source.samples[k].input) + "</pre></td><td><pre>" +
                html_escaped(source.samples[k].answer) + "</pre></td></tr>\n</table>\n";
    }
    return html + "</body>\n</html>\n";
}

}  // namespace organiser
