#pragma once

#include "station/leitura/ValidacaoEtiqueta.h"

#include <QCoreApplication>
#include <QString>

#include <optional>

namespace desossa::station {

// Where the dispatcher hands a code.
enum class RotaCodigo {
    Nenhuma,         // refused, ignored or empty
    Gancheira,       // hook-rack reading (lerGancheira)
    Pallet,          // pallet feeding
    AgrupadoPorLote, // grouped-by-lot feeding
    Etiqueta,        // box or tracked label (lerEtiqueta)
};

// Where the focus goes after a reading.
enum class FocoAposLeitura { Nenhum, ProximoControle, Peso };

// The station's reading of a code: DataPacketLeitorPacket (normalising, the first stock and
// traceability checks), the dispatcher processarCodigoBarra and the hook-rack loop. Every
// code of the station enters here: serial reader, keyboard-wedge label field, manual typing
// and the tracked-label summary.
class LeituraCodigo {
    Q_DECLARE_TR_FUNCTIONS(LeituraCodigo)

public:
    LeituraCodigo(EstadoEstacao& estado, const ContextoLista& lista, const DadosEstacao& dados,
                  ControlesLeitura& controles, AcoesLeitura& acoes);

    // The whole reading of a received text. Returns where the focus goes.
    FocoAposLeitura DataPacketLeitorPacket(const QString& recebido);

    // Pre-checks of a tracked label ("R", not "RP"); false when the reading ends.
    bool preVerificarRastreada();
    // Pre-checks of other codes (not "R", not "OP") while the product field can take the
    // focus; false when the reading ends.
    bool preVerificarCaixa();
    // Dispatch steps up to the choice of the routine; CodBarra holds the code.
    RotaCodigo processarCodigoBarra();
    // Runs the routine of a route, then the closing step of the dispatch.
    void despachar(RotaCodigo rota, const QString& codigo);
    void lerGancheira();
    void lerEtiqueta();

    bool verificaProcedencia();
    bool localizaOPTendal();
    void validarDataAbateRastreio(const CodigoBarra& codigo, const db::Value& sequencialProduto);
    void localizaMateriaPrima();

    ValidacaoEtiqueta& validacao() { return validacao_; }

private:
    bool recusaMovimentacaoProducao();
    void aplicarProduto(const QString& codigoProduto);
    bool quarteioAutomatico();
    bool recusaProdutoDiferente();
    void rotearVersao1(const CodigoBarra& codigo);
    bool rotearVersao2(const CodigoBarra& codigo);

    EstadoEstacao& estado_;
    const ContextoLista& lista_;
    const DadosEstacao& dados_;
    ControlesLeitura& c_;
    AcoesLeitura& acoes_;
    ValidacaoEtiqueta validacao_;
};

} // namespace desossa::station
