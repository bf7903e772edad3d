#pragma once

namespace desossa::station::consultas {

// Statements of the station's own queries (the window owns the db::Query objects).

// Q_OrdemProducao: the started order items of the line (:ID_LINHA_PRODUCAO) and date
// (:DATA_DESOSSA), process (:ID_PROCESSO, 0 or null = all), workstation (:TERMINAL,
// :CONTROLA_PRODUCAO_TERMINAL), ordered by ID_ORDEM_PRODUCAO.
extern const char* const sqlOrdemProducao;
// Q_Funcionario: the operator's weighing rights (:USUARIO, the database user).
extern const char* const sqlFuncionario;
// Q_Parametros: station parameters of the company (:CODIGO_EMPRESA), with the server's time
// of day as HORA_TRANSACAO.
extern const char* const sqlParametros;
// Q_ParametrosVendas: the return warehouse of the company (:CODIGO_EMPRESA).
extern const char* const sqlParametrosVendas;
// Q_ParametroNumeroEtiqueta: the company's label-number row with its SIF (:CODIGO_EMPRESA).
extern const char* const sqlParametroNumeroEtiqueta;
// Q_Especie: species allowed by some lot parameter of the company (:CODIGO_EMPRESA) for the
// user (:USUARIO) and, with yield control (:UTILIZA_RENDIMENTO = 1) and an origin other than
// 'T' (:ORIGEM), for the item's family (:ID_FAMILIA).
extern const char* const sqlEspecie;
extern const char* const sqlSiglaTipificacao;
extern const char* const sqlQualidadeCarcaca;
// Q_Enderecamento: storage addresses of a warehouse (:CODIGO_ALMOXARIFADO) by `busca`.
extern const char* const sqlEnderecamento;
// The plant and company settings the opening reads (:CODIGO_EMPRESA): one row even when
// KORVO.CONFIG_KORVO is empty.
extern const char* const sqlConfiguracao;
// UTILIZA_CONTROLE_PRODUCAO of the company's KORVO_PCP.PARAMETROS row (:CODIGO_EMPRESA).
extern const char* const sqlControleProducao;

} // namespace desossa::station::consultas
