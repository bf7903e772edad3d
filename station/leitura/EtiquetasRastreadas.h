#pragma once

#include "db/Value.h"
#include "station/estacao/Decisao.h"

#include <QCoreApplication>
#include <QString>

#include <vector>

namespace desossa::station {

// One tracked label accepted for a multi-piece hook.
struct EtiquetaRastreada {
    db::Value ID_REGISTRO_ABATE;
    int ID_ETIQUETA = 0; // ordinal in the list, from 1
    db::Value ID_ESPECIE;
    db::Value ID_TIPIFICACAO;
    db::Value ID_QUALIDADE;
    QString CODBAR_ETIQUETA;
    int BANDA = 0;
    int TIPO_PECA = 0;
    db::Value ID_CARCACA_PESAGEM;
    db::Value ID_ENDERECO_ALMOXARIFADO;
    db::Value SEQUENCIAL_PRODUTO;
    db::Value ID_ORDEM_PRODUCAO;
};

// The tracked labels read for a multi-piece hook, held in memory until the weighing is
// confirmed or the reading cancelled. Never written to the database by itself.
class EtiquetasRastreadas {
    Q_DECLARE_TR_FUNCTIONS(EtiquetasRastreadas)

public:
    int qtd_registros = 0; // expected labels: the hook's piece count

    const std::vector<EtiquetaRastreada>& etiquetas() const { return etiquetas_; }
    int lidas() const { return int(etiquetas_.size()); }
    int restantes() const { return qtd_registros - lidas(); }
    bool completa() const { return lidas() >= qtd_registros; }
    // Exact comparison with the codes already read.
    bool contem(const QString& codigo) const;
    // Appends a label as the next ordinal.
    void acrescentar(EtiquetaRastreada etiqueta);
    // The label of a piece number (its ordinal); null when absent.
    const EtiquetaRastreada* peca(int idEtiqueta) const;
    void limpar() { etiquetas_.clear(); }

    // Counters "Gancheira", "Lidas", "Restantes" as shown ("000").
    struct Resumo {
        QString gancheira, lidas, restantes;
    };
    Resumo resumo() const;

    // "&OK": refused while labels are missing.
    Decisao confirmar() const;
    // Closing without OK or Cancel.
    static Decisao fechamentoRecusado();
    // Refusal of a further label when all are read.
    Decisao cheia() const;

private:
    std::vector<EtiquetaRastreada> etiquetas_;
};

} // namespace desossa::station
