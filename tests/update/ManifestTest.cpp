// Reading the update manifest: the root's direct children only, attribute names without
// regard to case, and no DTD or entity expansion.
#include "Manifest.h"

#include <gtest/gtest.h>

#include "TestUtil.h"

namespace {
// Writes the XML to Update.xml in a fresh scratch folder, reads it back with ReadManifest and
// returns the nodes; when ARoot is given, it receives ReadManifest's boolean result.
std::vector<TManifestNode> Read(const std::string& AXml, bool* ARoot = nullptr) {
    TScratchDir dir("m");
    WriteWholeFile(dir / "Update.xml", AXml);
    std::vector<TManifestNode> nodes;
    bool root = ReadManifest(dir / "Update.xml", nodes);
    if (ARoot) *ARoot = root;
    return nodes;
}
} // namespace

TEST(Manifest, ChildrenInDocumentOrder) {
    // Only <a> and <b> are direct element children of the root. The nested <c> is not returned,
    // and the root's own attributes form no node.
    auto nodes = Read("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<r Name=\"deploy.dll\"><!-- c -->\n"
                      "<a NAME=\"deploy.dll\" url=\"http://x/1\" Ver=\"1.0.0.1\"/>text<b Name=\"星幕\"><c Name=\"deep\"/></b></r>");
    std::vector<bool> kinds;
    for (const auto& n : nodes) kinds.push_back(n.IsElement);
    std::vector<TManifestNode> elements;
    for (const auto& n : nodes)
        if (n.IsElement) elements.push_back(n);
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_GE(nodes.size(), 4u); // comment and text nodes are there too, as non-elements
    // Attribute names match in any case, so "NAME" answers "Name", "url" answers "Url" and "Ver"
    // answers "VER".
    EXPECT_EQ(elements[0].ReadAttributeString("Name", ""), "deploy.dll");
    EXPECT_EQ(elements[0].ReadAttributeString("Url", ""), "http://x/1");
    EXPECT_EQ(elements[0].ReadAttributeString("Missing", "d"), "d");
    EXPECT_TRUE(elements[0].HasAttribute("VER"));
    EXPECT_EQ(elements[1].ReadAttributeString("Name", ""), "星幕");
}

TEST(Manifest, EmptyRoot) {
    bool root = false;
    // A root without children yields no nodes, yet ReadManifest still returns true.
    EXPECT_TRUE(Read("<r Name=\"deploy.dll\"/>", &root).empty());
    EXPECT_TRUE(root);
}

TEST(Manifest, BadDocumentsRaise) {
    // Each case must throw EManifestError: empty input, unbalanced tags, text that is not XML, and
    // documents that declare an internal or an external entity.
    const char* cases[] = {
        "",
        "<r><a></r>",
        "not xml at all",
        "<!DOCTYPE r [<!ENTITY e \"deploy.dll\">]><r><a Name=\"&e;\"/></r>",
        "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/hostname\">]><r><a Name=\"&x;\"/></r>",
    };
    for (const char* xml : cases) EXPECT_THROW(Read(xml), EManifestError) << xml;
}

TEST(Manifest, MissingFileRaises) {
    std::vector<TManifestNode> nodes;
    // A missing file throws rather than returning false.
    EXPECT_THROW(ReadManifest(GetAppFolder() + "no-such-manifest.xml", nodes), EManifestError);
}
