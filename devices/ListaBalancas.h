#pragma once

#include "devices/Rotinas.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

class QObject;
class QTcpSocket;

namespace db {
class Query;
}

namespace desossa::devices {

class TComPort;
class TComDataPacket;

// qryBalanca: the scales of a workstation (:CODIGO_EMPRESA, :NOME_ESTACAO) with a model,
// default first: DESCRICAO_BALANCA, ID_BALANCA, ID_PARAMETRO_BALANCA_ITEM, PORTA,
// ID_PARAMETRO_BALANCA, PADRAO, INDICE (position of the item's port among the station's
// distinct ports; a TCP item's port is IP:IP_PORTA).
QString sqlQryBalanca();
void abrirQryBalanca(db::Query& qryBalanca, int codigoEmpresa, const QString& nomeEstacao);

// FListaDeBalanca: one connection component per distinct port of the workstation's items
// (serial port for 'S', TCP client for 'I', an empty entry for any other kind, so that each
// entry stays at its port's INDICE), owned by the window.
class TListaBalancas {
public:
    // Builds the list once (nothing when it exists). No items: warning, empty list.
    void criarListaBalancas(QObject* dono, int codigoEmpresa, const QString& nomeEstacao);
    bool existe() const { return m_existe; }
    int count() const { return int(m_itens.size()); }
    QObject* item(int indice) const;
    // Window destruction: connected serial ports closed without PORT.INI, TCP clients closed
    // through fecharPorta; every entry freed.
    void liberar();

private:
    bool m_existe = false;
    QList<QPointer<QObject>> m_itens;
};

// The scale connection of a weighing window: the list, the current serial port with its
// packet component, and the TCP client.
struct TConexaoBalanca {
    TListaBalancas FListaDeBalanca;
    TComPort* ComPortBalanca = nullptr;
    TComDataPacket* ComDataPacketBalanca = nullptr;
    QTcpSocket* ssClientBalanca = nullptr;

    // conectarBalanca(record): indice and idItem are the selected qryBalanca row's INDICE and
    // ID_PARAMETRO_BALANCA_ITEM; parametroPeriferico gives the frame's start and stop.
    void conectarBalanca(const TParametrizacaoPeriferico& registro,
                         const TParametrizacaoPeriferico& parametroPeriferico, int indice, double idItem);
};

} // namespace desossa::devices
