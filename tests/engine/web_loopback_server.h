/*
 * Accepts connections on one thread and serves each on a thread of its own, so a slow path does
 * not hold up the others. A handler reads the request head, notes its first line and picks the
 * behaviour by the path without its query. The threads share the stop flag and the connection
 * counter as atomics, and the noted lines under a mutex. Destruction raises the flag, which the
 * waiting loops check every few milliseconds, and then joins the threads.
 */
#pragma once
// A small HTTP server on 127.0.0.1 for the web tests, with one behaviour per
// path. It runs only while the object lives, answers only on the loopback
// address, and every wait in it ends within a few seconds.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackServer {
 public:
  LoopbackServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back below, so test runs
    // side by side do not collide.
    a.sin_port = 0;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 16);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // Started last, when the socket is listening and port_ is known.
    accepter_ = std::thread([this] { accept_loop(); });
  }
  ~LoopbackServer() {
    stop_ = true;
    // The accepting thread is joined first because it appends to handlers_. Only then can the list
    // be walked, and the socket is closed once no thread uses it.
    accepter_.join();
    for (auto& t : handlers_) t.join();
    ::close(fd_);
  }
  // The threads hold this, so the object must stay where it is.
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string url(const std::string& path) const { return origin() + path; }
  int connections() const { return connections_; }
  std::string last_request_line() {
    std::lock_guard lock(mu_);
    return last_line_;
  }
  std::vector<std::string> request_lines() {
    std::lock_guard lock(mu_);
    return lines_;
  }
  // A test's own answers: the body of a 200 answer for a path it knows, or
  // "" for the behaviours below. Set it before the first request.
  std::function<std::string(const std::string& path)> answer;

  // A port on which nothing listens.
  static int dead_port() {
    LoopbackServer s;
    // The port is read before s is destroyed; by the time the caller has it, the listening socket
    // is closed.
    return s.port();
  }

 private:
  // True when the whole time has passed, false as soon as the server is stopping.
  bool wait_or_stop(int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
      if (stop_) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  void accept_loop() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      // Waits 20 ms at most, so that stop_ is seen soon even when nobody connects.
      if (::poll(&p, 1, 20) <= 0) continue;
      int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      ++connections_;
      handlers_.emplace_back([this, c] { handle(c); });
    }
  }

  void send_all(int c, const std::string& data) {
    size_t at = 0;
    while (at < data.size()) {
      // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that has
      // hung up, as one may during /big, into an error instead of a signal that ends the test
      // program.
      ssize_t n = ::send(c, data.data() + at, data.size() - at, MSG_NOSIGNAL);
      if (n <= 0) return;
      at += static_cast<size_t>(n);
    }
  }

  static std::string reply(int status, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
  }

  void handle(int c) {
    std::string req;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // A request may arrive in pieces, so reading goes on until the blank line that ends the head,
    // or until 8192 bytes, 3 seconds or a stop.
    while (req.find("\r\n\r\n") == std::string::npos && req.size() < 8192 && !stop_ &&
           std::chrono::steady_clock::now() < until) {
      pollfd p{c, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      char buf[2048];
      ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      req.append(buf, static_cast<size_t>(n));
    }
    const std::string line = req.substr(0, req.find("\r\n"));
    {
      std::lock_guard lock(mu_);
      last_line_ = line;
      lines_.push_back(line);
    }
    const size_t sp = line.find(' ');
    // For "GET /echo?x=1 HTTP/1.1" the spaces are at 3 and 13, so 9 characters from 4 are taken:
    // "/echo?x=1". Without a second space the length is huge and substr stops at the end of the
    // line.
    const std::string target = sp == std::string::npos ? "" : line.substr(sp + 1, line.find(' ', sp + 1) - sp - 1);
    const std::string path = target.substr(0, target.find('?'));
    // Called on the handler threads without a lock, so a function that keeps state must guard it
    // itself.
    if (const std::string own = answer ? answer(path) : std::string(); !own.empty()) {
      send_all(c, reply(200, own));
    } else if (path == "/ok") {
      send_all(c, reply(200, "hello from loopback"));
    } else if (path == "/late") {
      if (wait_or_stop(400)) send_all(c, reply(200, "late answer"));
    } else if (path == "/never") {
      wait_or_stop(5000);
    } else if (path == "/garbage") {
      send_all(c, std::string("\x01\x02\x03 this is not HTTP\r\n\r\n", 25));
    } else if (path == "/short") {
      // Promises 100 bytes, sends 10 and closes.
      send_all(c, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\nten bytes!");
    } else if (path == "/big") {
      send_all(c, reply(200, std::string(2u << 20, 'b')));
    } else if (path == "/echo") {
      send_all(c, reply(200, target));
    } else {
      send_all(c, reply(404, "no such page"));
    }
    ::shutdown(c, SHUT_RDWR);
    ::close(c);
  }

  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::thread accepter_;
  std::vector<std::thread> handlers_;  // touched by the accepting thread only, joined after it
  // Guards last_line_ and lines_, which handlers write while a test may read them.
  std::mutex mu_;
  std::string last_line_;
  std::vector<std::string> lines_;
};
