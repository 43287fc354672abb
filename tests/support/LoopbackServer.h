#pragma once
// A small HTTP-like server on the loopback address for tests: it takes connections one after
// another, reads each request up to its empty line and answers it as told. It stops by
// itself when destroyed. A test that runs a client on a virtual clock moves the clock only while
// every server is quiet (AllQuiet), so that a server's real time, however long a loaded machine
// makes it, never counts against the client's time-outs.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackServer {
public:
    struct Answer {
        std::vector<std::string> pieces;  // written one by one, pauseMs apart
        int pauseMs = 0;
        bool silent = false;              // keeps the connection open and says nothing
        bool keepOpen = false;            // after its pieces, keeps the connection open
        bool reset = false;               // after its pieces, resets the connection
        bool endless = false;             // writes its pieces over and over
    };

    // One answer per connection in turn; the last one serves every later connection.
    explicit LoopbackServer(std::vector<Answer> answers) : answers(std::move(answers))
    {
        listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int yes = 1;
        setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 8) != 0)
            return;
        socklen_t length = sizeof address;
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        {
            std::lock_guard<std::mutex> lock(LiveMutex());
            Live().push_back(this);
        }
        worker = std::thread([this] { Serve(); });
    }

    ~LoopbackServer()
    {
        {
            std::lock_guard<std::mutex> lock(LiveMutex());
            std::erase(Live(), this);
        }
        stopping = true;
        if (worker.joinable())
            worker.join();
        close(listener);
    }

    int Port() const { return port; }
    int Accepted() const { return accepted; }
    std::vector<std::string> Requests() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return requests;
    }

    // No connection waits to be taken and none is being answered: what is left to happen is the
    // client's (or a silent server's wait).
    bool Quiet() const
    {
        pollfd waiting{listener, POLLIN, 0};
        return !answering && poll(&waiting, 1, 0) == 0;
    }

    static bool AllQuiet()
    {
        std::lock_guard<std::mutex> lock(LiveMutex());
        for (const LoopbackServer* server : Live())
            if (!server->Quiet())
                return false;
        return true;
    }

    // Runs pass() until done(), moving the virtual clock (advance()) after each pass while every
    // server is quiet; bounded by 20000 moves and by two minutes of real time.
    template <class Pass, class Done, class Advance>
    static void RunOnVirtualClock(Pass pass, Done done, Advance advance)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int moves = 0; moves < 20000 && std::chrono::steady_clock::now() - start < std::chrono::minutes(2);) {
            pass();
            if (done())
                return;
            if (AllQuiet()) {
                advance();
                ++moves;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }

    // A port on which nobody listens: taken and given back at once.
    static int ClosedPort()
    {
        LoopbackServer probe({});
        return probe.Port();
    }

private:
    // Waits at most ms for fd to be readable; false when stopping.
    bool WaitReadable(int fd, int ms)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!stopping && std::chrono::steady_clock::now() < end) {
            pollfd ready{fd, POLLIN, 0};
            if (poll(&ready, 1, 20) > 0)
                return true;
        }
        return false;
    }

    void Serve()
    {
        // Bounded: a test that forgets the server leaves it after a minute.
        for (int round = 0; round < 3000 && !stopping; ++round) {
            if (!WaitReadable(listener, 20))
                continue;
            answering = true;  // before the connection leaves the listener's queue
            const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) {
                answering = false;
                continue;
            }
            const Answer answer = answers.empty() ? Answer{} : answers[std::min<size_t>(accepted, answers.size() - 1)];
            ++accepted;
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos && WaitReadable(connection, 30000)) {
                const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                request.append(buffer, size_t(n));
            }
            {
                std::lock_guard<std::mutex> lock(mutex);
                requests.push_back(request);
            }
            if (answer.silent) {
                answering = false;
                while (!stopping)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            bool open = true;
            do {
                for (size_t i = 0; i < answer.pieces.size() && open && !stopping; ++i) {
                    if (i > 0)
                        std::this_thread::sleep_for(std::chrono::milliseconds(answer.pauseMs));
                    open = send(connection, answer.pieces[i].data(), answer.pieces[i].size(), MSG_NOSIGNAL) >= 0;
                }
            } while (answer.endless && open && !stopping && !answer.pieces.empty());
            if (answer.keepOpen)
                answering = false;
            while (answer.keepOpen && !stopping)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (answer.reset) {
                const linger abort{1, 0};
                setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
            }
            close(connection);
            answering = false;
        }
    }

    std::vector<Answer> answers;
    int listener = -1;
    int port = 0;
    std::atomic<int> accepted{0};
    std::atomic<bool> stopping{false};
    std::atomic<bool> answering{false};
    mutable std::mutex mutex;
    std::vector<std::string> requests;
    std::thread worker;

    static std::vector<LoopbackServer*>& Live()
    {
        static std::vector<LoopbackServer*> live;
        return live;
    }
    static std::mutex& LiveMutex()
    {
        static std::mutex mutex;
        return mutex;
    }
};
