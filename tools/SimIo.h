#pragma once

#include <string>
#include <vector>

// Output channel of a device simulator: a pseudo-terminal (the station opens its slave path)
// or a TCP listener on 127.0.0.1 that sends to every connected client.
class SimCanal {
public:
    ~SimCanal();
    // Creates a pseudo-terminal in raw mode; link, when not empty, becomes a symbolic link to
    // the slave. Returns the slave path, empty on failure.
    std::string abrirPty(const std::string& link);
    bool abrirTcp(int porta);
    // Sends to the device's reader(s); never blocks.
    void enviar(const std::string& dados);
    // Waits up to timeoutMs for standard input (when lerEntrada) or bytes from the reader
    // side, which are appended to recebido. True when standard input is ready.
    bool esperar(int timeoutMs, std::string& recebido, bool lerEntrada = true);

private:
    int m_master = -1;
    int m_slave = -1;
    int m_servidor = -1;
    std::vector<int> m_clientes;
    std::string m_link;
};

// "\r", "\n", "\t", "\\", "\xHH" in a command-line string.
std::string desescapar(const std::string& texto);

// The value after option argv[i] (advancing i); exits with a message when it is missing.
std::string valorOpcao(int& i, int argc, char** argv);
