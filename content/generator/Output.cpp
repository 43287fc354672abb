/*
 * Turns the generator's backslash names into paths under one root, hands the data to the file
 * writers and keeps the tally that Failed reads. Each write method saves first and then passes its
 * result to Count, so a failed write is counted and the run goes on. Pictures and textures join
 * the contact sheet whether or not the write worked. The mutex is held while counts, faults and
 * sheet entries change, not during the writing itself.
 */
#include "content/generator/Output.h"

#include <cctype>

namespace content {

Output::Output(const std::string& root) : root(root), raster(DefaultFacePath()) {}

std::string Output::Path(const std::string& gameName) const {
    std::string path = root;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = gameName.find('\\', start);
        std::string part = gameName.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Only parts that end at a backslash are folders; the last keeps its case:
        // "Textures\Loader.png" becomes root + "/textures/Loader.png".
        if (slash != std::string::npos)
            for (char& c : part) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        path += "/" + part;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return path;
}

void Output::Count(bool ok) {
    std::lock_guard<std::mutex> guard(lock);
    ++files;
    if (!ok) ++failures;
}

bool Output::Binary(const std::string& name, const Bytes& bytes) {
    // Empty data counts as a failure and writes no file.
    bool ok = !bytes.empty() && SaveFile(Path(name), bytes);
    Count(ok);
    return ok;
}

bool Output::Text(const std::string& name, const std::string& text) {
    bool ok = SaveText(Path(name), text);
    Count(ok);
    return ok;
}

bool Output::Picture(const std::string& name, const Image& image) {
    bool ok = WriteImage(Path(name), image);
    Count(ok);
    Sheet(name, image);
    return ok;
}

bool Output::Texture(const std::string& name, const Image& image) {
    bool ok = WritePng(Path(name), image, false);
    Count(ok);
    Sheet(name, image);
    return ok;
}

void Output::Refuse(const std::string& fault) {
    std::lock_guard<std::mutex> guard(lock);
    faults.push_back(fault);
}

void Output::Sheet(const std::string& label, const Image& image) {
    std::lock_guard<std::mutex> guard(lock);
    sheet.push_back({label, image});
}

}  // namespace content
