/*
 * Decodes a list of pictures on one worker thread and hands each out once. Start enters the paths
 * in a map, the worker fills the entries in turn, and Take waits for its entry and removes it. One
 * mutex guards the map, while reading and decoding run outside it. A new Start first waits for the
 * old list to finish.
 */
#include "platform/image/ImagePrefetch.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace platform {

namespace {

struct Prefetched {
    // result and image count only once this is true.
    bool done = false;
    ImageResult result = ImageResult::Missing;
    DecodedImage image;
};

class Prefetcher {
public:
    // Destroying a std::thread that is still joinable would end the program.
    ~Prefetcher() { Drop(); }

    void Start(std::vector<std::string> paths) {
        Drop();
        if (paths.empty()) return;
        std::lock_guard<std::mutex> lock(mutex_);
        // Entered before the thread starts, so a Take right after Start finds its path and waits
        // for it.
        for (const std::string& path : paths) pictures_[path];
        worker_ = std::thread([this, paths = std::move(paths)] {
            for (const std::string& path : paths) {
                Prefetched decoded;
                decoded.result = ReadImageFile(path, decoded.image);
                std::lock_guard<std::mutex> lock(mutex_);
                auto found = pictures_.find(path);
                if (found == pictures_.end() || found->second.done) continue;
                found->second.result = decoded.result;
                found->second.image = std::move(decoded.image);
                found->second.done = true;
                ready_.notify_all();
            }
        });
    }

    bool Take(std::string_view path, ImageResult& result, DecodedImage& out) {
        std::unique_lock<std::mutex> lock(mutex_);
        auto found = pictures_.find(std::string(path));
        if (found == pictures_.end()) return false;
        // The wait gives up the mutex, which the worker needs to store the picture.
        ready_.wait(lock, [&] { return found->second.done; });
        result = found->second.result;
        out = std::move(found->second.image);
        pictures_.erase(found);
        return true;
    }

    void Drop() {
        // Joined before locking: the worker takes the mutex for each picture, so a join while
        // holding it could wait forever.
        if (worker_.joinable()) worker_.join();
        std::lock_guard<std::mutex> lock(mutex_);
        pictures_.clear();
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    // Each asked-for path, its picture once decoded; a path asked for twice is decoded once.
    std::map<std::string, Prefetched, std::less<>> pictures_;
    std::thread worker_;
};

Prefetcher& ThePrefetcher() {
    static Prefetcher prefetcher;
    return prefetcher;
}

}  // namespace

void PrefetchImageFiles(std::vector<std::string> paths) { ThePrefetcher().Start(std::move(paths)); }

bool TakePrefetchedImage(std::string_view path, ImageResult& result, DecodedImage& out) {
    return ThePrefetcher().Take(path, result, out);
}

void DropPrefetchedImages() { ThePrefetcher().Drop(); }

}  // namespace platform
