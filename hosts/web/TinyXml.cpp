// The small XML reader behind hosts/web/shim/pugixml.hpp (browser build only). It reads as the
// desktop's library does with its default options, which tests/web/plist_diff checks on every
// property list we have: whitespace-only text is dropped, CDATA and text split by a comment are
// separate children, line ends become '\n', an unknown entity stays as written.
#include "pugixml.hpp"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace pugi {
namespace {

// Builds a node tree from XML text in one forward pass. load_buffer() gives the root to a Reader,
// whose content() gathers text and acts on each '<', while element() adds a node and calls
// content() again for its children, until the matching end tag returns control to the parent. All
// the methods share one cursor, m_p, and each leaves it just past what it has read. Any malformed
// construct returns false straight up through the recursion, and load_buffer() then discards the
// partial tree.
constexpr int kMaxDepth = 4096;

class Reader {
public:
    // Borrows the buffer, which must outlive the reader. It needs no terminating zero, because
    // reads are checked against m_end.
    Reader(const char* p, size_t n) : m_p(p), m_end(p + n) {}

    bool document(xml_node_struct* root)
    {
        // Skips a UTF-8 byte order mark, which would otherwise become a text child of the root
        // since it is not whitespace.
        if (m_end - m_p >= 3 && !memcmp(m_p, "\xEF\xBB\xBF", 3)) m_p += 3;
        if (!content(root, 0)) return false;
        return m_p == m_end;
    }

private:
    bool startsWith(const char* s) const
    {
        const size_t n = strlen(s);
        // The length is compared first so that memcmp cannot read beyond the buffer.
        return size_t(m_end - m_p) >= n && !memcmp(m_p, s, n);
    }
    // Leaves the cursor just after the marker. On failure the cursor has moved too, which does no
    // harm as the callers then give up.
    bool skipPast(const char* s)
    {
        const size_t n = strlen(s);
        for (; size_t(m_end - m_p) >= n; ++m_p)
            if (!memcmp(m_p, s, n)) {
                m_p += n;
                return true;
            }
        return false;
    }
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    // Tests for delimiters rather than for XML's own name rules, so any other byte, those of UTF-8
    // letters included, belongs to the name.
    static bool isNameChar(char c)
    {
        return c && !isSpace(c) && c != '>' && c != '/' && c != '=' && c != '<' && c != '"' && c != '\'';
    }

    // Example: 0xE9 takes the two-byte branch and becomes C3 A9. knownEntity() refuses values
    // above 0x10FFFF, so four bytes are enough.
    static void appendUtf8(std::string& out, uint32_t cp)
    {
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }

    // An entity after '&' into `out`; one we do not know stays as written.
    void entity(std::string& out)
    {
        // knownEntity() appends only when it succeeds, so resetting the cursor undoes a failed
        // try. The characters after the '&' are then read again as plain text.
        const char* start = m_p;
        if (!knownEntity(out)) {
            m_p = start;
            out += '&';
        }
    }
    bool knownEntity(std::string& out)
    {
        // The names include the semicolon, so "&lt" without one is not recognised.
        static const struct { const char* name; char c; } named[] = {
            {"lt;", '<'}, {"gt;", '>'}, {"amp;", '&'}, {"quot;", '"'}, {"apos;", '\''}};
        for (const auto& e : named)
            if (startsWith(e.name)) {
                out += e.c;
                m_p += strlen(e.name);
                return true;
            }
        if (m_p < m_end && *m_p == '#') {
            ++m_p;
            // Only a lower-case x marks hexadecimal; the digits after it may be in either case.
            const bool hex = m_p < m_end && *m_p == 'x';
            if (hex) ++m_p;
            uint32_t cp = 0;
            int digits = 0;
            for (; m_p < m_end && *m_p != ';'; ++m_p, ++digits) {
                const char c = *m_p;
                int d = c >= '0' && c <= '9' ? c - '0'
                      : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
                if (d < 0 || digits > 8) return false;
                // For "&#x41;" this gives 4, then 4 * 16 + 1 = 65, the letter A.
                cp = cp * (hex ? 16 : 10) + uint32_t(d);
            }
            // A missing ';', no digits at all or a value beyond the last Unicode code point leaves
            // the text as written.
            if (m_p == m_end || digits == 0 || cp > 0x10FFFF) return false;
            ++m_p;
            appendUtf8(out, cp);
            return true;
        }
        return false;
    }

    // Empty text counts as blank too, so content() can call this before every tag without
    // checking. Text that is kept retains its leading and trailing spaces.
    void addText(xml_node_struct* parent, std::string text)
    {
        bool blank = true;
        for (char c : text) blank = blank && isSpace(c);
        if (blank) return;
        auto node = std::make_unique<xml_node_struct>();
        node->type = node_pcdata;
        node->value = std::move(text);
        adopt(parent, std::move(node));
    }
    // Unlike addText(), this adds a node even when the section is empty or blank. Line ends are
    // handled here because content() jumps over the section in one go: in "\r\n" the '\r' is
    // dropped, and a lone '\r' becomes '\n'.
    void addCdata(xml_node_struct* parent, std::string text)
    {
        std::string value;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '\r') value += text[i];
            else if (i + 1 >= text.size() || text[i + 1] != '\n') value += '\n';
        }
        auto node = std::make_unique<xml_node_struct>();
        node->type = node_pcdata;
        node->value = std::move(value);
        adopt(parent, std::move(node));
    }
    // A <!DOCTYPE ...> (or other declaration), its internal subset in brackets included.
    bool skipDeclaration()
    {
        // A '>' ends the declaration only outside quotes and brackets, so in <!DOCTYPE a [<!ENTITY
        // b "x>y">]> the last one is taken.
        int brackets = 0;
        char quote = 0;
        for (m_p += 2; m_p < m_end; ++m_p) {
            const char c = *m_p;
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                ++brackets;
            } else if (c == ']') {
                --brackets;
            } else if (c == '>' && brackets <= 0) {
                ++m_p;
                return true;
            }
        }
        return false;
    }
    static xml_node_struct* adopt(xml_node_struct* parent, std::unique_ptr<xml_node_struct> node)
    {
        node->parent = parent;
        // Must be read before the push: the size at this point is the position the node is about
        // to get.
        node->index = parent->children.size();
        parent->children.push_back(std::move(node));
        // The pointer stays good when the vector grows, since only the owning pointers move and
        // not the nodes.
        return parent->children.back().get();
    }

    // Children of `parent` up to its end tag (or the end of the text for the document).
    bool content(xml_node_struct* parent, int depth)
    {
        // element() and content() call each other for each level of nesting, so this bounds the
        // use of the call stack.
        if (depth > kMaxDepth) return false;
        std::string text;
        // The order of the tests matters: "<!" also matches the start of CDATA sections and
        // comments, so those come first, and a bare '<' is taken as an element only when nothing
        // else fits.
        while (m_p < m_end) {
            const char c = *m_p;
            if (c == '&') {
                ++m_p;
                entity(text);
            } else if (c == '\r') {
                text += '\n';
                ++m_p;
                if (m_p < m_end && *m_p == '\n') ++m_p;
            } else if (c != '<') {
                text += c;
                ++m_p;
            } else if (startsWith("<![CDATA[")) {
                // Text gathered so far is stored first to keep the children in document order. The
                // clear() is needed because a moved-from string has no guaranteed content.
                addText(parent, std::move(text));
                text.clear();
                m_p += 9;
                const char* start = m_p;
                if (!skipPast("]]>")) return false;
                // skipPast() stops after "]]>", so the last three characters are cut off.
                addCdata(parent, std::string(start, m_p - 3));
            } else if (startsWith("<!--")) {
                addText(parent, std::move(text));
                text.clear();
                if (!skipPast("-->")) return false;
            } else if (startsWith("<?")) {
                addText(parent, std::move(text));
                text.clear();
                if (!skipPast("?>")) return false;
            } else if (startsWith("<!")) {
                addText(parent, std::move(text));
                text.clear();
                if (!skipDeclaration()) return false;
            } else if (startsWith("</")) {
                // The document itself has no end tag, so one at the top level is an error.
                if (parent->type != node_element) return false;
                m_p += 2;
                const char* start = m_p;
                while (m_p < m_end && isNameChar(*m_p)) ++m_p;
                // The name must match the open element exactly, which rejects crossed tags such as
                // <a><b></a></b>.
                if (std::string(start, m_p) != parent->name) return false;
                while (m_p < m_end && isSpace(*m_p)) ++m_p;
                if (m_p == m_end || *m_p != '>') return false;
                ++m_p;
                addText(parent, std::move(text));
                return true;
            } else {
                addText(parent, std::move(text));
                text.clear();
                if (!element(parent, depth)) return false;
            }
        }
        addText(parent, std::move(text));
        // Running out of input is the normal end for the document, but for an element it means the
        // end tag is missing.
        return parent->type == node_document;
    }

    bool element(xml_node_struct* parent, int depth)
    {
        ++m_p; // '<'
        const char* start = m_p;
        while (m_p < m_end && isNameChar(*m_p)) ++m_p;
        // A '<' must be followed directly by a name, so "a < b" in plain text is an error.
        if (m_p == start) return false;
        auto owned = std::make_unique<xml_node_struct>();
        owned->type = node_element;
        owned->name.assign(start, m_p);
        // The node joins the tree before its children are read; `owned` is empty from here on, so
        // the raw pointer is used.
        xml_node_struct* node = adopt(parent, std::move(owned));
        // Attributes are read past, not kept: property lists carry none we use.
        while (m_p < m_end) {
            if (isSpace(*m_p)) {
                ++m_p;
            } else if (*m_p == '/') {
                // A self-closing tag is finished here, with no call to content(), and the node
                // keeps no children.
                if (m_end - m_p < 2 || m_p[1] != '>') return false;
                m_p += 2;
                return true;
            } else if (*m_p == '>') {
                ++m_p;
                return content(node, depth + 1);
            } else {
                while (m_p < m_end && isNameChar(*m_p)) ++m_p;
                while (m_p < m_end && isSpace(*m_p)) ++m_p;
                // An attribute needs '=' and a quoted value. The value is skipped up to the same
                // quote character, so a '>' or the other kind of quote inside it does not end the
                // tag.
                if (m_p == m_end || *m_p != '=') return false;
                ++m_p;
                while (m_p < m_end && isSpace(*m_p)) ++m_p;
                if (m_p == m_end || (*m_p != '"' && *m_p != '\'')) return false;
                const char quote = *m_p++;
                while (m_p < m_end && *m_p != quote) ++m_p;
                if (m_p == m_end) return false;
                ++m_p;
            }
        }
        return false;
    }

    const char* m_p;
    const char* m_end;
};

} // namespace

xml_parse_result xml_document::load_buffer(const void* contents, size_t size, unsigned, xml_encoding)
{
    // Loading again replaces the old tree, and null contents leave the document empty.
    m_root->children.clear();
    xml_parse_result result;
    if (!contents) return result;
    Reader reader(static_cast<const char*>(contents), size);
    result.ok = reader.document(m_root.get());
    // Callers see either the whole tree or none of it, not the part read before the error.
    if (!result.ok) m_root->children.clear();
    return result;
}

} // namespace pugi
