/*
 * Registers the factory that builds the weighing station for the entry list: the owner if it is
 * one, else the global list; with neither, it throws.
 */
#include "station/janela/InstalaEstacao.h"

#include "entries/U_PesagemDesossa.h"
#include "station/janela/U_PesagemDesossaDetalhe.h"

#include <stdexcept>

namespace desossa::station {

void instalarEstacao()
{
    TF_PesagemDesossa::setStationFactory([](QWidget* dono) -> std::unique_ptr<QDialog> {
        auto* lista = qobject_cast<TF_PesagemDesossa*>(dono);
        if (!lista)
            lista = F_PesagemDesossa;
        if (!lista)
            throw std::logic_error("A estação de pesagem abre a partir da lista de entradas.");
        return std::make_unique<TF_PesagemDesossaDetalhe>(*lista, dono);
    });
}

} // namespace desossa::station
