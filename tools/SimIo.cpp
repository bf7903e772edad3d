/*
 * Moves bytes between a simulated device and its readers, over a pseudo-terminal, loopback TCP or
 * both. A descriptor of -1 marks a side that was not opened, and enviar() and esperar() pass over
 * it. TCP clients are accepted inside esperar(), so a program that serves TCP must call it
 * regularly or enviar() has nobody to send to. The destructor closes whatever was opened, also
 * after a failed open.
 */
#include "tools/SimIo.h"

#include <cstdlib>
#include <iostream>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

SimCanal::~SimCanal()
{
    for (int c : m_clientes)
        ::close(c);
    for (int fd : {m_master, m_slave, m_servidor})
        if (fd >= 0)
            ::close(fd);
    // m_link is set only after the symbolic link was made, so a path this object did not link is
    // left alone.
    if (!m_link.empty())
        ::unlink(m_link.c_str());
}

std::string SimCanal::abrirPty(const std::string& link)
{
    // O_NOCTTY keeps the terminal from becoming the simulator's controlling terminal. The slave
    // cannot be opened until unlockpt() has run.
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
        return {};
    const std::string slave = ::ptsname(m_master);
    // Keeping a raw slave open: no echo, no line editing, and the master keeps working when
    // the station closes and reopens the port.
    m_slave = ::open(slave.c_str(), O_RDWR | O_NOCTTY);
    if (m_slave < 0)
        return {};
    termios t{};
    ::tcgetattr(m_slave, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(m_slave, TCSANOW, &t);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    if (!link.empty()) {
        ::unlink(link.c_str());
        // symlink() fails on an existing name, hence the unlink before it, which clears a link
        // left by an earlier run.
        if (::symlink(slave.c_str(), link.c_str()) != 0) {
            std::perror(link.c_str());
            return {};
        }
        m_link = link;
    }
    return slave;
}

// Listens on loopback alone. The listener does not block, so an accept with no client waiting
// returns at once.
bool SimCanal::abrirTcp(int porta)
{
    m_servidor = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    if (m_servidor < 0)
        return false;
    const int um = 1;
    ::setsockopt(m_servidor, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(porta));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return ::bind(m_servidor, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(m_servidor, 4) == 0;
}

void SimCanal::enviar(const std::string& dados)
{
    if (m_master >= 0) {
        const ssize_t n = ::write(m_master, dados.data(), dados.size());
        (void)n; // nobody reading yet: the frame is dropped, as on a real line
    }
    for (auto it = m_clientes.begin(); it != m_clientes.end();) {
        // Any failure drops the client, a full send buffer included, so one that stops reading
        // cannot hold up the others.
        if (::send(*it, dados.data(), dados.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0) {
            ::close(*it);
            // erase() returns the following element, so the iterator advances only in the other
            // branch.
            it = m_clientes.erase(it);
        } else {
            ++it;
        }
    }
}

bool SimCanal::esperar(int timeoutMs, std::string& recebido, bool lerEntrada)
{
    // Entry 0 is kept for standard input even when it is not wanted: poll() skips a descriptor of
    // -1 and leaves its revents at 0, so the result is then false.
    std::vector<pollfd> fds{{lerEntrada ? STDIN_FILENO : -1, POLLIN, 0}};
    if (m_master >= 0)
        fds.push_back({m_master, POLLIN, 0});
    if (m_servidor >= 0)
        fds.push_back({m_servidor, POLLIN, 0});
    for (int c : m_clientes)
        fds.push_back({c, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), timeoutMs) <= 0)
        return false;
    char buf[256];
    for (std::size_t i = 1; i < fds.size(); ++i) {
        if (!(fds[i].revents & POLLIN))
            continue;
        if (fds[i].fd == m_servidor) {
            // A new client is not in fds yet; its bytes are read from the next call on.
            const int c = ::accept4(m_servidor, nullptr, nullptr, SOCK_NONBLOCK);
            if (c >= 0)
                m_clientes.push_back(c);
            continue;
        }
        const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
        if (n > 0)
            recebido.append(buf, std::size_t(n));
    }
    // A closed pipe may report a hang-up alone; counting it lets the caller read the end of input.
    return (fds[0].revents & (POLLIN | POLLHUP)) != 0;
}

std::string desescapar(const std::string& texto)
{
    std::string r;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        // A lone backslash at the end has nothing to escape and is kept.
        if (texto[i] != '\\' || i + 1 == texto.size()) {
            r += texto[i];
            continue;
        }
        const char c = texto[++i];
        if (c == 'r')
            r += '\r';
        else if (c == 'n')
            r += '\n';
        else if (c == 't')
            r += '\t';
        else if (c == 'x' && i + 2 < texto.size() + 1) {
            // For "\x41" i stands on the x, "41" is read as hexadecimal and gives 'A', and i moves
            // to the last digit. A single digit at the very end is accepted too.
            r += char(std::strtol(texto.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else
            r += c;
    }
    return r;
}

// Moves i onto the value, so the caller's loop does not take it for an option. A missing value
// ends the program with status 2.
std::string valorOpcao(int& i, int argc, char** argv)
{
    if (i + 1 >= argc) {
        std::cerr << argv[i] << " needs a value\n";
        std::exit(2);
    }
    return argv[++i];
}
