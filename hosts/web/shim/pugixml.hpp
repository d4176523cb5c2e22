// The few XML calls the engine's property-list reader makes, answered by a small reader of our own,
// for the browser build only (the desktop links the real library). It reads elements, attributes
// (skipped), text with the five named entities and numeric references, CDATA, comments,
// processing instructions and a DOCTYPE line; anything else is malformed.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace pugi {

enum xml_node_type { node_null, node_document, node_element, node_pcdata };
enum xml_encoding { encoding_auto, encoding_utf8 };
constexpr unsigned parse_default = 0;

struct xml_node_struct {
    xml_node_type type = node_null;
    std::string name;   // elements
    std::string value;  // text
    std::vector<std::unique_ptr<xml_node_struct>> children;
    xml_node_struct* parent = nullptr;
    size_t index = 0;   // in the parent's children
};

class xml_text {
public:
    explicit xml_text(const xml_node_struct* node) : m_node(node) {}
    // The first text child of the element, or "".
    const char* get() const
    {
        if (m_node)
            for (const auto& c : m_node->children)
                if (c->type == node_pcdata) return c->value.c_str();
        return "";
    }

private:
    const xml_node_struct* m_node;
};

class xml_node {
public:
    xml_node() = default;
    explicit xml_node(xml_node_struct* node) : m_node(node) {}
    explicit operator bool() const { return m_node != nullptr; }
    bool operator!() const { return m_node == nullptr; }

    const char* name() const { return m_node && m_node->type == node_element ? m_node->name.c_str() : ""; }
    xml_node_type type() const { return m_node ? m_node->type : node_null; }
    xml_text text() const { return xml_text(m_node); }
    xml_node first_child() const
    {
        return m_node && !m_node->children.empty() ? xml_node(m_node->children.front().get()) : xml_node();
    }
    xml_node next_sibling() const
    {
        if (!m_node || !m_node->parent) return {};
        const auto& siblings = m_node->parent->children;
        return m_node->index + 1 < siblings.size() ? xml_node(siblings[m_node->index + 1].get()) : xml_node();
    }
    xml_node child(const char* name) const
    {
        for (xml_node c = first_child(); c; c = c.next_sibling())
            if (c.type() == node_element && c.m_node->name == name) return c;
        return {};
    }
    template <typename Predicate> xml_node find_child(Predicate pred) const
    {
        for (xml_node c = first_child(); c; c = c.next_sibling())
            if (pred(c)) return c;
        return {};
    }

protected:
    xml_node_struct* m_node = nullptr;
};

struct xml_parse_result {
    bool ok = false;
    explicit operator bool() const { return ok; }
};

class xml_document : public xml_node {
public:
    xml_document() : m_root(std::make_unique<xml_node_struct>()) { m_root->type = node_document; m_node = m_root.get(); }
    xml_parse_result load_buffer(const void* contents, size_t size, unsigned options = parse_default,
                                 xml_encoding encoding = encoding_auto);
    xml_node document_element() const
    {
        return find_child([](const xml_node& n) { return n.type() == node_element; });
    }

private:
    std::unique_ptr<xml_node_struct> m_root;
};

} // namespace pugi
