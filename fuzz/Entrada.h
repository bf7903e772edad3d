#pragma once

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Shared by the fuzz targets: a property that does not hold stops the run, and libFuzzer
// keeps the input that broke it.
#define VERIFICA(cond)                                                                                       \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            std::fprintf(stderr, "property failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__);                \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (0)

namespace desossa::fuzz {

// A fuzz input read front to back: a few parameter bytes, then the payload. The seed files
// are written the same way, so a real frame or code follows its parameter bytes as it is.
class Entrada {
  public:
    Entrada(const std::uint8_t* dados, std::size_t tamanho)
        : m_dados(reinterpret_cast<const char*>(dados), qsizetype(tamanho))
    {
    }

    // The next byte; 0 once the input is used up.
    std::uint8_t byte() { return m_pos < m_dados.size() ? std::uint8_t(m_dados[m_pos++]) : 0; }
    std::int8_t comSinal() { return std::int8_t(byte()); }
    bool bit(std::uint8_t flags, int n) const { return (flags >> n) & 1; }

    // The next n bytes (fewer when the input ends).
    QByteArray bytes(qsizetype n)
    {
        const QByteArray b = m_dados.mid(m_pos, n);
        m_pos += b.size();
        return b;
    }

    QByteArray resto()
    {
        const QByteArray r = m_dados.mid(m_pos);
        m_pos = m_dados.size();
        return r;
    }

  private:
    QByteArray m_dados;
    qsizetype m_pos = 0;
};

} // namespace desossa::fuzz
