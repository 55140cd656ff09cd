#pragma once
// A file descriptor owned by one object: closed when the object goes away.
// -1 means "no descriptor". Moving hands the descriptor over; copying is
// not possible.

class UniqueFd {
public:
    UniqueFd() noexcept = default;
    explicit UniqueFd(int fd) noexcept : m_fd(fd) {}
    UniqueFd(UniqueFd&& other) noexcept;
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd();

    int get() const noexcept { return m_fd; }
    bool isOpen() const noexcept { return m_fd >= 0; }
    // Gives up ownership without closing; the caller closes the result.
    int release() noexcept;
    // Closes the descriptor now (errors ignored: use release() and a checked
    // close where a failing close must be noticed).
    void reset() noexcept;

private:
    int m_fd = -1;
};
