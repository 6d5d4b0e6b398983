#pragma once
// chess-cli as a child process, spoken to over pipes: line by line (a UCI conversation) or with the whole
// input at once followed by its end (a script).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace uci_test {

// Far beyond what any case needs: only there so that a hang fails the test instead of the whole run.
inline constexpr std::chrono::seconds kHangGuard{120};

class ChildProcess {
  public:
    explicit ChildProcess(const std::vector<std::string>& argv) {
        int in[2], out[2], err[2];
        if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return;
        _pid = fork();
        if (_pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            dup2(err[1], 2);
            for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
            std::vector<char*> args;
            for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        close(err[1]);
        _to = in[1];
        _from = out[0];
        _errors = err[0];
        // A child that has exited must not kill the test with SIGPIPE on a late write.
        signal(SIGPIPE, SIG_IGN);
    }
    ~ChildProcess() {
        if (_pid <= 0) return;
        closeInput();
        if (!_exited) {
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
        }
        close(_from);
        close(_errors);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return _pid > 0; }

    void send(const std::string& text) {
        if (_to < 0) return;
        const std::string l = text + "\n";
        if (write(_to, l.data(), l.size()) < 0) return;
    }
    void closeInput() {
        if (_to >= 0) close(_to);
        _to = -1;
    }

    // The first line starting with prefix; empty at the end of output or past the guard. Lines read on
    // the way go to seen.
    std::string waitFor(const std::string& prefix, std::vector<std::string>* seen = nullptr) {
        const auto end = std::chrono::steady_clock::now() + kHangGuard;
        while (std::chrono::steady_clock::now() < end) {
            const auto nl = _output.find('\n');
            if (nl != std::string::npos) {
                std::string line = _output.substr(0, nl);
                _output.erase(0, nl + 1);
                if (seen) seen->push_back(line);
                if (line.rfind(prefix, 0) == 0) return line;
                continue;
            }
            if (!readSome(_from, _output)) return {};
        }
        return {};
    }

    // Reads stdout and stderr to their end and waits for the exit; false past the guard (a hang).
    struct Result {
        std::vector<std::string> lines;  // stdout
        std::string errors;              // stderr
        int status = -1;                 // exit status, -1 when killed
    };
    bool finish(Result& result) {
        closeInput();
        const auto end = std::chrono::steady_clock::now() + kHangGuard;
        bool outOpen = true, errOpen = true;
        while ((outOpen || errOpen) && std::chrono::steady_clock::now() < end) {
            pollfd p[2] = {{_from, POLLIN, 0}, {_errors, POLLIN, 0}};
            if (poll(p, 2, 100) <= 0) continue;
            if (outOpen && (p[0].revents & (POLLIN | POLLHUP))) outOpen = readChunk(_from, _output);
            if (errOpen && (p[1].revents & (POLLIN | POLLHUP))) errOpen = readChunk(_errors, result.errors);
        }
        if (outOpen || errOpen) return false;
        int status = 0;
        waitpid(_pid, &status, 0);
        _exited = true;
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        for (std::size_t nl; (nl = _output.find('\n')) != std::string::npos;) {
            result.lines.push_back(_output.substr(0, nl));
            _output.erase(0, nl + 1);
        }
        return true;
    }

  private:
    static bool readChunk(int fd, std::string& into) {
        char chunk[4096];
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0) return false;
        into.append(chunk, static_cast<std::size_t>(n));
        return true;
    }
    static bool readSome(int fd, std::string& into) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) return true;
        return readChunk(fd, into);
    }

    pid_t _pid = -1;
    bool _exited = false;
    int _to = -1;
    int _from = -1;
    int _errors = -1;
    std::string _output;
};

}  // namespace uci_test
