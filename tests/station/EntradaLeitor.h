#pragma once

#include "bench/station/VistaSemJanela.h"
#include "station/estacao/Estacao.h"

namespace estacaotest {

// A fresh entry in mode "Leitor" with 12 kg typed on product 100, as the window leaves it, for
// tests that drive the station object through a windowless view with a paint hook (aoPintar).
template <class Vista>
void entradaDoLeitor(desossa::station::Estacao& estacao, Vista& vista)
{
    using desossa::station::FormaEntrada;
    estacao.estado = desossa::station::EstadoEstacao();
    estacao.estado.forma = FormaEntrada::Leitor;
    estacao.estado.versaoControleEstoque = 1;
    estacao.estado.ProcessoEtiqueta = true;
    estacao.estado.Nova_Pesagem = true;
    estacao.estado.Usuario_conectado = QStringLiteral("POSTGRES");
    estacao.estado.nomeTerminal = QStringLiteral("ESTACAO01");
    vista.controles = desossa::station::ControlesLeitura();
    vista.controles.produto = QStringLiteral("100");
    vista.controles.descricaoProduto = QStringLiteral("DIANTEIRO");
    vista.forma = FormaEntrada::Leitor;
    vista.peso = 12;
    vista.mostrados.clear();
    vista.aoPintar = nullptr;
}

} // namespace estacaotest
