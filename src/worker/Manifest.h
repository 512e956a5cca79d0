// Reading the component update manifest: the direct child nodes of the document's root with
// their attributes. XmlLite on Windows, libxml2 elsewhere; documents with a DTD are refused,
// so no entity is ever expanded and nothing outside the file is loaded.
// Threads: any.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "Exceptions.h"

class EManifestError : public Exception {
public:
    using Exception::Exception;
};

struct TManifestNode {
    bool IsElement = false; // only element nodes carry attributes
    std::vector<std::pair<std::string, std::string>> Attributes; // name (as written), value (UTF-8)

    // The first attribute whose name matches without regard to case, or ADefault.
    std::string ReadAttributeString(const std::string& AName, const std::string& ADefault) const;
    bool HasAttribute(const std::string& AName) const;
};

// The root's direct child nodes in document order (root attributes and deeper elements are
// not among them). False when the document has no root element; raises EManifestError when
// the file cannot be read or is not well-formed XML without DTD.
bool ReadManifest(const std::string& AFileName, std::vector<TManifestNode>& ANodes);

// The file's bytes; raises EManifestError when it cannot be read.
std::string ReadManifestBytes(const std::string& AFileName);
