#pragma once
// Reads a crash report as an XML 1.0 parser does: the report inside a root element must be a
// well-formed document, and each element's text comes back as the parser delivers it.

#include <expat.h>

#include <string>
#include <utility>
#include <vector>

namespace report_xml {

using Elements = std::vector<std::pair<std::string, std::string>>;

// The report's elements (name and text, in order); false when the report is not well-formed.
inline bool Read(const std::string& report, Elements& elements, std::string* error = nullptr)
{
    struct State {
        Elements* elements;
        int depth = 0;
        bool nested = false;
    } state{&elements};
    elements.clear();
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(
        parser,
        [](void* data, const XML_Char* name, const XML_Char**) {
            auto* s = static_cast<State*>(data);
            if (++s->depth == 2)
                s->elements->emplace_back(name, "");
            s->nested = s->nested || s->depth > 2;
        },
        [](void* data, const XML_Char*) { --static_cast<State*>(data)->depth; });
    XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* text, int length) {
        auto* s = static_cast<State*>(data);
        if (s->depth == 2)
            s->elements->back().second.append(text, size_t(length));
    });
    const std::string document = "<REPORT>" + report + "</REPORT>";
    const bool ok = XML_Parse(parser, document.data(), int(document.size()), 1) == XML_STATUS_OK && !state.nested;
    if (!ok && error)
        *error = XML_ErrorString(XML_GetErrorCode(parser));
    XML_ParserFree(parser);
    return ok;
}

}  // namespace report_xml
