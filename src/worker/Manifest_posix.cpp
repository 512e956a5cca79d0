// Reading the manifest with libxml2: no network, no DTD loading, no entity substitution, and
// documents that declare a DTD are refused. Threads: any.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>

#include "Manifest.h"

namespace {
// These deleters let unique_ptr free libxml2 memory with libxml2's own functions on every path,
// including the throws in ReadManifest.
struct TDocDeleter {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
struct TCharDeleter {
    void operator()(xmlChar* c) const { xmlFree(c); }
};

std::string Text(const xmlChar* AText) { return AText ? reinterpret_cast<const char*>(AText) : ""; }

// Non-element children such as text, whitespace and comments become nodes with IsElement false and
// no attributes, which keeps their places in document order.
TManifestNode NodeOf(xmlDoc* ADoc, xmlNode* ANode) {
    TManifestNode node;
    node.IsElement = ANode->type == XML_ELEMENT_NODE;
    if (!node.IsElement) return node;
    for (xmlAttr* a = ANode->properties; a; a = a->next) {
        std::unique_ptr<xmlChar, TCharDeleter> value(xmlNodeListGetString(ADoc, a->children, 0));
        node.Attributes.emplace_back(Text(a->name), Text(value.get()));
    }
    return node;
}
} // namespace

bool ReadManifest(const std::string& AFileName, std::vector<TManifestNode>& ANodes) {
    ANodes.clear();
    const std::string bytes = ReadManifestBytes(AFileName);
    // No entity-substitution or DTD-loading flag is set, and NONET stops network access. NOERROR
    // and NOWARNING silence libxml2's own output, so a failure shows only as a null document.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    std::unique_ptr<xmlDoc, TDocDeleter> doc(
        xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "Update.xml", nullptr, options));
    if (!doc) throw EManifestError(AFileName + " is not well-formed XML");
    // A DOCTYPE fills intSubset or extSubset; the document is refused after parsing, before any
    // node is read.
    if (doc->intSubset || doc->extSubset) throw EManifestError(AFileName + " declares a DTD, which is not accepted");
    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root) return false;
    for (xmlNode* child = root->children; child; child = child->next) ANodes.push_back(NodeOf(doc.get(), child));
    return true;
}
