/*
 * Finds the scales configured for a workstation, keeps one connection object per distinct port,
 * and connects the chosen scale. The scale query and the list builder number the ports with the
 * same key and sort order, so the INDICE of a selected row is also the position of its connection
 * in the list. The list therefore has to be built before a serial scale is connected. Serial
 * scales use the port from that list, whereas TCP scales use the separate client held in
 * TConexaoBalanca.
 */
#include "devices/ListaBalancas.h"

#include "db/Query.h"
#include "devices/ComPort.h"
#include "frame/ModalSeam.h"

#include <QCoreApplication>
#include <QTcpSocket>

#include <stdexcept>

namespace desossa::devices {

namespace {

// Connection key of an item: its serial port, or IP:IP_PORTA for a TCP item.
const char* const kPortaItem =
    "case when pbi.comunicacao = 'I' then pbi.ip || coalesce(':' || pbi.ip_porta::text, '') else pbi.porta end";

} // namespace

QString sqlQryBalanca()
{
    // The ports are numbered from 0 before the join with the scale models, so an item without a
    // model still takes up its port's number and the positions match the list. "is not distinct
    // from" lets a null port match the null group, which a plain equality would not. The default
    // scale comes first, and ties follow the item id.
    return QStringLiteral(
               "with itens as (\n"
               "  select pbi.*, %1 as porta_conexao\n"
               "    from korvo_pcp.parametro_balanca p\n"
               "    join korvo_pcp.parametro_balanca_item pbi on pbi.id_parametro_balanca = p.id_parametro_balanca\n"
               "   where p.codigo_empresa = :CODIGO_EMPRESA\n"
               "     and p.estacao = :NOME_ESTACAO),\n"
               "portas as (\n"
               "  select porta_conexao, row_number() over (order by porta_conexao collate \"C\") - 1 as indice\n"
               "    from itens group by porta_conexao)\n"
               "select i.descricao_balanca, i.id_balanca, i.id_parametro_balanca_item, i.porta,\n"
               "       i.id_parametro_balanca, i.padrao, pt.indice\n"
               "  from itens i\n"
               "  join korvo_pcp.balanca b on b.id_balanca = i.id_balanca\n"
               "  left join portas pt on pt.porta_conexao is not distinct from i.porta_conexao\n"
               " order by i.padrao desc nulls last, i.id_parametro_balanca_item")
        .arg(QLatin1String(kPortaItem));
}

void abrirQryBalanca(db::Query& qryBalanca, int codigoEmpresa, const QString& nomeEstacao)
{
    qryBalanca.close();
    qryBalanca.setSql(sqlQryBalanca());
    qryBalanca.bind(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa);
    qryBalanca.bind(QStringLiteral("NOME_ESTACAO"), nomeEstacao);
    qryBalanca.open();
}

void TListaBalancas::criarListaBalancas(QObject* dono, int codigoEmpresa, const QString& nomeEstacao)
{
    if (m_existe)
        return;
    // Set before the query runs, so an empty result or a failed query also counts as built; the
    // warning is not repeated until liberar() resets the flag.
    m_existe = true;
    // Items sharing a port collapse into one row, represented by their lowest item id. The "C"
    // collation sorts by byte value regardless of the database locale: COM1, COM10 and COM2 get
    // positions 0, 1 and 2. This ordering must stay equal to the one in sqlQryBalanca().
    db::Query q(QStringLiteral("select x.porta, x.id_parametro_balanca_item,\n"
                               "       row_number() over (order by x.porta collate \"C\") - 1 as indice\n"
                               "  from (select %1 as porta, min(pbi.id_parametro_balanca_item) as "
                               "id_parametro_balanca_item\n"
                               "          from korvo_pcp.parametro_balanca p\n"
                               "          join korvo_pcp.parametro_balanca_item pbi\n"
                               "            on pbi.id_parametro_balanca = p.id_parametro_balanca\n"
                               "         where p.codigo_empresa = :CODIGO_EMPRESA\n"
                               "           and p.estacao = :NOME_ESTACAO\n"
                               "         group by %1) x\n"
                               " order by x.porta collate \"C\"")
                    .arg(QLatin1String(kPortaItem)));
    q.bind(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa);
    q.bind(QStringLiteral("NOME_ESTACAO"), nomeEstacao);
    q.open();
    if (q.eof()) {
        desossa::showWarning(QCoreApplication::translate(
            "desossa::devices::TListaBalancas", "ATENÇÃO! Não existem balanças parametrizadas. Por favor verifique."));
        return;
    }
    for (; !q.eof(); q.next()) {
        // The representative item's communication kind decides which component is created for the
        // whole port.
        const TParametrizacaoPeriferico item = buscarParametrizacaoPeriferico(
            codigoEmpresa, nomeEstacao, q.field(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM")).asInteger());
        if (item.balancaComunicacao == QLatin1String("S"))
            m_itens.append(new TComPort(dono));
        else if (item.balancaComunicacao == QLatin1String("I"))
            m_itens.append(new QTcpSocket(dono));
        else
            m_itens.append(nullptr); // keeps the later ports at their INDICE
    }
}

QObject* TListaBalancas::item(int indice) const
{
    // Gives null for a position out of range, for an empty entry and for a connection already
    // destroyed by its owner, so callers must test the result.
    return indice >= 0 && indice < m_itens.size() ? m_itens.at(indice).data() : nullptr;
}

void TListaBalancas::liberar()
{
    for (const QPointer<QObject>& item : std::as_const(m_itens)) {
        // The serial port is closed directly rather than through fecharPorta(), which leaves
        // PORT.INI unwritten here.
        if (auto* porta = qobject_cast<TComPort*>(item.data()))
            porta->Close();
        else if (item)
            fecharPorta(item.data());
        // Entries that are empty or already destroyed read as null, and deleting null does
        // nothing. Clearing m_existe below allows the list to be built again.
        delete item.data();
    }
    m_itens.clear();
    m_existe = false;
}

void TConexaoBalanca::conectarBalanca(const TParametrizacaoPeriferico& registro,
                                      const TParametrizacaoPeriferico& parametroPeriferico, int indice,
                                      double idItem)
{
    // Any kind other than 'S' or 'I' leaves the existing connections as they are.
    if (registro.balancaComunicacao == QLatin1String("S")) {
        fecharPorta(ssClientBalanca);
        auto* porta = qobject_cast<TComPort*>(FListaDeBalanca.item(indice));
        // The cast also fails when the entry is a TCP client or empty. The exception leaves before
        // ComPortBalanca and the packet binding change, but the TCP client has already been
        // closed.
        if (porta == nullptr)
            throw std::out_of_range(
                QStringLiteral("Balança serial sem porta na lista (índice %1).").arg(indice).toStdString());
        ComPortBalanca = porta;
        ComDataPacketBalanca->setComPort(porta);
        // The packet is bound and given its delimiters before the port opens, so the first bytes
        // received are already cut correctly. A code of 0 means no delimiter.
        ComDataPacketBalanca->setStartString(
            parametroPeriferico.CaracterInicio ? QString(QChar(parametroPeriferico.CaracterInicio)) : QString());
        ComDataPacketBalanca->setStopString(
            parametroPeriferico.CaracterFim ? QString(QChar(parametroPeriferico.CaracterFim)) : QString());
        abrirPortaBalanca(ComPortBalanca, registro);
        // Detection needs the selected row's item id, which can differ from the one in the record;
        // the copy keeps the caller's record unchanged.
        TParametrizacaoPeriferico copia = registro;
        copia.id_parametro_balanca_item = idItem;
        detectarPortaSerialBalanca(copia, *ComPortBalanca);
    } else if (registro.balancaComunicacao == QLatin1String("I")) {
        if (ssClientBalanca->state() == QAbstractSocket::ConnectedState)
            return;
        fecharPorta(ComPortBalanca);
        abrirPortaBalanca(ssClientBalanca, registro);
        aguardarConexaoBalanca(*ssClientBalanca);
    }
}

} // namespace desossa::devices

