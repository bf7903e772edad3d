<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>ConfirmacaoPallet</name>
    <message>
        <source>Valor da tara gancheira não pode ser menor que zero!</source>
        <translation>The hook rack tare value cannot be less than zero!</translation>
    </message>
    <message>
        <source>Valor da tara carretilha não pode ser menor que zero!</source>
        <translation>The trolley tare value cannot be less than zero!</translation>
    </message>
    <message>
        <source>O Peso deve ser maior que zero!</source>
        <translation>The Weight must be greater than zero!</translation>
    </message>
    <message>
        <source>O Peso da Etiqueta informada é menor do que o peso informadado na pesagem!</source>
        <translation>The Weight of the given Label is less than the weight given in the weighing!</translation>
    </message>
    <message>
        <source>Falha na geração da nova pesagem!</source>
        <translation>Failed to generate the new weighing!</translation>
    </message>
</context>
<context>
    <name>Estacao</name>
    <message>
        <source>Leitura recusada! A estação estava ocupada com outra operação. Leia novamente: </source>
        <translation>Reading refused! The station was busy with another operation. Read again: </translation>
    </message>
</context>
<context>
    <name>Estorno</name>
    <message>
        <source>Etiqueta não Encontrada !</source>
        <translation>Label not Found !</translation>
    </message>
    <message>
        <source>Esta etiqueta está na gancheira </source>
        <translation>This label is on hook rack </translation>
    </message>
    <message>
        <source>. Serão estornadas todas as etiquetas desta gancheira.</source>
        <translation>. All labels of this hook rack will be reversed.</translation>
    </message>
    <message>
        <source>Deseja continuar?</source>
        <translation>Do you want to continue?</translation>
    </message>
    <message>
        <source>Deseja estornar a ultima pesagem?</source>
        <translation>Do you want to reverse the last weighing?</translation>
    </message>
    <message>
        <source>Código de barra inválido !</source>
        <translation>Invalid barcode !</translation>
    </message>
    <message>
        <source>A Etiqueta lida pertence à Gancheira </source>
        <translation>The Label read belongs to Hook Rack </translation>
    </message>
    <message>
        <source>Para estornar informe a etiqueta da Gancheira!</source>
        <translation>To reverse, give the Hook Rack&apos;s label!</translation>
    </message>
    <message>
        <source>Etiqueta de Gancheira não encontrada nessa Pesagem !</source>
        <translation>Hook Rack label not found in this Weighing !</translation>
    </message>
</context>
<context>
    <name>EtiquetasRastreadas</name>
    <message>
        <source>Foram lidas </source>
        <translation>Scanned </translation>
    </message>
    <message>
        <source> etiquetas. Porém foi informado </source>
        <translation> labels, but the count entered was </translation>
    </message>
    <message>
        <source> peças na gancheira!</source>
        <translation> pieces on the hook rack!</translation>
    </message>
    <message>
        <source>Cancele a operação ou complete a leitura!</source>
        <translation>Cancel the operation or complete the scanning!</translation>
    </message>
    <message>
        <source>Você deve confirmar no botão &quot;OK&quot; ou cancelar o processo no botão &quot;Cancela&quot; para sair desse tela!</source>
        <translation>You must confirm with the &quot;OK&quot; button or cancel the process with the &quot;Cancel&quot; button to leave this screen!</translation>
    </message>
    <message>
        <source>Já foram lidas todas as </source>
        <translation>All </translation>
    </message>
    <message>
        <source> etiquetas informadas na Gancheira!</source>
        <translation> labels entered on the hook rack have already been scanned!</translation>
    </message>
    <message>
        <source>Pese o Produto ou aumente a quantidade de Peças da Gancheira.</source>
        <translation>Weigh the product or increase the number of pieces on the hook rack.</translation>
    </message>
</context>
<context>
    <name>LeituraCodigo</name>
    <message>
        <source>Código de Barras Inválido!</source>
        <translation>Invalid barcode!</translation>
    </message>
    <message>
        <source>Operação não permitida! Produto não configurado para utilizar movimentação da produção com Etiqueta!</source>
        <translation>Operation not allowed! Product not set up to use production movements with labels!</translation>
    </message>
    <message>
        <source>Operação não permitida! Esta etiqueta é de origem &quot;Devolução&quot; e a mesma encontra-se em aberto! É necessário concluir a Devolução para efetuar a saida desta etiqueta!</source>
        <translation>Operation not allowed! This label comes from a &quot;Return&quot; that is still open! The return must be completed before this label can be issued!</translation>
    </message>
    <message>
        <source>Operação não permitida! Etiqueta lida não possui o Rastreio informado !</source>
        <translation>Operation not allowed! The scanned label does not have the tracking entered!</translation>
    </message>
    <message>
        <source>Operação não permitida! Rastreio da Ordem de Produção esta divergente do rastreio da etiqueta Lida ( </source>
        <translation>Operation not allowed! The production order tracking differs from the tracking of the scanned label ( </translation>
    </message>
    <message>
        <source> ) !</source>
        <translation> ) !</translation>
    </message>
    <message>
        <source>Etiqueta não localizada no estoque!</source>
        <translation>Label not found in stock!</translation>
    </message>
    <message>
        <source>Leitura de Etiqueta desativada na Ordem de Produção (</source>
        <translation>Label scanning disabled in production order (</translation>
    </message>
    <message>
        <source>) para esta Matéria-Prima!</source>
        <translation>) for this raw material!</translation>
    </message>
    <message>
        <source>Não é possível abrir Pesagem! Lote de Matéria-Prima já encerrado! </source>
        <translation>The weighing cannot be opened! Raw material lot already closed! </translation>
    </message>
    <message>
        <source>É Necessário informar a Forma de Entrada Leitor para a leitura de Etiqueta de Gancheira! </source>
        <translation>The Reader entry mode must be selected to scan a hook rack label! </translation>
    </message>
    <message>
        <source>É Necessário informar a Forma de Entrada Leitor e Balança para a leitura de Produtos Agrupados por Lote! </source>
        <translation>The Reader and Scale entry mode must be selected to scan products grouped by lot! </translation>
    </message>
    <message>
        <source>A Etiqueta de Gancheira não Encontrada no Sistema! </source>
        <translation>Hook rack label not found in the system! </translation>
    </message>
    <message>
        <source>Etiqueta da Gancheira já foi desmontada em </source>
        <translation>The hook rack label was already dismantled on </translation>
    </message>
    <message>
        <source> pelo usuário </source>
        <translation> by user </translation>
    </message>
    <message>
        <source>! </source>
        <translation>! </translation>
    </message>
    <message>
        <source>Etiqueta não pertence ao produto selecionado! Etiqueta do produto </source>
        <translation>The label does not belong to the selected product! Label of product </translation>
    </message>
    <message>
        <source> - </source>
        <translation> - </translation>
    </message>
    <message>
        <source>Operação não Permitida! Etiqueta se Encontra no Almoxarifado Devolução: &quot;</source>
        <translation>Operation not allowed! The label is in the returns store: &quot;</translation>
    </message>
    <message>
        <source>&quot;.</source>
        <translation>&quot;.</translation>
    </message>
    <message>
        <source> É Necessário Finalizar o Controle de Qualidade para Transferir esta Etiqueta para o Almoxarifado de Produção!</source>
        <translation> Quality Control must be finished to transfer this label to the production store!</translation>
    </message>
    <message>
        <source>Código de Barras com Banda (</source>
        <translation>Barcode with side (</translation>
    </message>
    <message>
        <source>) Inválida!</source>
        <translation>) Invalid!</translation>
    </message>
    <message>
        <source>Etiqueta Inválida!</source>
        <translation>Invalid label!</translation>
    </message>
    <message>
        <source>Registro Abate(</source>
        <translation>Slaughter Record(</translation>
    </message>
    <message>
        <source>) Inválido!</source>
        <translation>) Invalid!</translation>
    </message>
    <message>
        <source>Nenhuma Procêdencia permitida para essa Ordem de Produção! Por favor, verifique.</source>
        <translation>No origin allowed for this production order! Please check.</translation>
    </message>
    <message>
        <source>Não é possível fazer a Entrada dessa MP, a procedência da mesma é &quot;</source>
        <translation>This raw material cannot be entered, its origin is &quot;</translation>
    </message>
    <message>
        <source>&quot; e não está permitida para esta Ordem de Produção! </source>
        <translation>&quot; and is not allowed for this production order! </translation>
    </message>
    <message>
        <source>Procedências permitidas: (</source>
        <translation>Allowed origins: (</translation>
    </message>
    <message>
        <source>)!</source>
        <translation>)!</translation>
    </message>
    <message>
        <source>Não é possível iniciar/estornar a pesagem! </source>
        <translation>The weighing cannot be started/reversed! </translation>
    </message>
    <message>
        <source>Não existe Ordem de Produção Tendal ativa  para a empresa </source>
        <translation>There is no active hanging-rail production order  for company </translation>
    </message>
    <message>
        <source> !</source>
        <translation> !</translation>
    </message>
    <message>
        <source>Data de Abate lido(</source>
        <translation>Scanned slaughter date(</translation>
    </message>
    <message>
        <source>) diferente da Matéria-Prima Informada na OP!</source>
        <translation>) different from the raw material entered in the production order!</translation>
    </message>
    <message>
        <source>O Lote (</source>
        <translation>Lot (</translation>
    </message>
    <message>
        <source>) Sequência ( </source>
        <translation>) Sequence ( </translation>
    </message>
    <message>
        <source> ) deste Produto não está cadastrado na Matéria-Prima da OP </source>
        <translation> ) of this product is not registered in the raw material of production order </translation>
    </message>
    <message>
        <source>! Verifique!</source>
        <translation>! Please check!</translation>
    </message>
    <message>
        <source>Operação não Permitida! Existem mais de uma OP Ativa para a Matéria-Prima </source>
        <translation>Operation not allowed! There is more than one active production order for raw material </translation>
    </message>
</context>
<context>
    <name>Pallet</name>
    <message>
        <source>Problemas ao confirmar processo. Processo cancelado!</source>
        <translation>Problems confirming the process. Process cancelled!</translation>
    </message>
    <message>
        <source>Pallet não Encontrado!</source>
        <translation>Pallet not Found!</translation>
    </message>
    <message>
        <source>É Necessário informar a Forma de Entrada Leitor para a leitura de Pallet! </source>
        <translation>The Entry Mode must be Reader to read a Pallet! </translation>
    </message>
    <message>
        <source>É Necessário Informar Ignorar Pesagem na Matéria-Prima da O.P, para a leitura de Pallet! </source>
        <translation>Ignore Weighing must be set on the P.O.&apos;s Raw Material to read a Pallet! </translation>
    </message>
    <message>
        <source>O(s) Produto(s) </source>
        <translation>The Product(s) </translation>
    </message>
    <message>
        <source> não pertence à Família </source>
        <translation> do not belong to the Family </translation>
    </message>
    <message>
        <source>Não foi encontrado o Pallet </source>
        <translation>Pallet not found: </translation>
    </message>
    <message>
        <source>, verifique se o mesmo foi desmontado!</source>
        <translation>, check whether it was dismantled!</translation>
    </message>
    <message>
        <source>Não Existe(m) mais Etiqueta(s) para ser(em) lida(s) nesta O.P. Por favor verifique!</source>
        <translation>There are no more Labels to read in this P.O. Please check!</translation>
    </message>
</context>
<context>
    <name>QuadroTotais</name>
    <message>
        <source>O.P.</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>Dia</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>Registrado</source>
        <translation>Recorded</translation>
    </message>
    <message>
        <source>Restante</source>
        <translation>Remaining</translation>
    </message>
</context>
<context>
    <name>TCF_PesagemDesossaDetalhe</name>
    <message>
        <source>&amp;Leitor</source>
        <translation>Rea&amp;der</translation>
    </message>
    <message>
        <source>Configuração do leitor serial</source>
        <translation>Serial reader setup</translation>
    </message>
    <message>
        <source>&amp;Impressora</source>
        <translation>&amp;Printer</translation>
    </message>
    <message>
        <source>Impressora das etiquetas</source>
        <translation>Label printer</translation>
    </message>
    <message>
        <source>&amp;Retornar Matéria-Prima</source>
        <translation>Re&amp;turn Raw Material</translation>
    </message>
    <message>
        <source>&amp;Carregar GRF</source>
        <translation>Load GR&amp;F</translation>
    </message>
    <message>
        <source>Terminal</source>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>Ordem Produção</source>
        <translation>Production Order</translation>
    </message>
    <message>
        <source>O. P.</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>Forma Entrada</source>
        <translation>Entry Mode</translation>
    </message>
    <message>
        <source>Balança</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Leitor</source>
        <translation>Reader</translation>
    </message>
    <message>
        <source>Leitor e Balança</source>
        <translation>Reader and Scale</translation>
    </message>
    <message>
        <source>Produto &lt;Ctrl+F3&gt;</source>
        <translation>Product &lt;Ctrl+F3&gt;</translation>
    </message>
    <message>
        <source>Lote&lt;Ctrl+F2&gt;</source>
        <translation>Lot&lt;Ctrl+F2&gt;</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Tipificação</source>
        <translation>Grading</translation>
    </message>
    <message>
        <source>Qualidade</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>Endereçamento</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>Peça</source>
        <translation>Piece</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>&amp;Pesagem Automática</source>
        <translation>A&amp;utomatic Weighing</translation>
    </message>
    <message>
        <source>Pesagem Manual</source>
        <translation>Manual Weighing</translation>
    </message>
    <message>
        <source>F12 - Manual </source>
        <translation>F12 - Manual </translation>
    </message>
    <message>
        <source>OP/RP</source>
        <translation>PO/RP</translation>
    </message>
    <message>
        <source>Etiqueta</source>
        <translation>Label</translation>
    </message>
    <message>
        <source>Bruto</source>
        <translation>Gross</translation>
    </message>
    <message>
        <source>Tara</source>
        <translation>Tare</translation>
    </message>
    <message>
        <source>Líquido</source>
        <translation>Net</translation>
    </message>
    <message>
        <source>Aguardando Pesagem ...</source>
        <translation>Waiting for Weighing ...</translation>
    </message>
    <message>
        <source>Peso Confirmado!</source>
        <translation>Weight Confirmed!</translation>
    </message>
    <message>
        <source>Tara Carretilha</source>
        <translation>Trolley Tare</translation>
    </message>
    <message>
        <source>Gancheira</source>
        <translation>Hook Rack</translation>
    </message>
    <message>
        <source>Tara Gancheira</source>
        <translation>Hook Rack Tare</translation>
    </message>
    <message>
        <source>Balancim</source>
        <translation>Gambrel</translation>
    </message>
    <message>
        <source>Recipiente</source>
        <translation>Container</translation>
    </message>
    <message>
        <source>Varas</source>
        <translation>Rods</translation>
    </message>
    <message>
        <source>Vara</source>
        <translation>Rod</translation>
    </message>
    <message>
        <source>Total Tara</source>
        <translation>Total Tare</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>Número</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Lote</source>
        <translation>Lot</translation>
    </message>
    <message>
        <source>Entrada</source>
        <translation>Entry</translation>
    </message>
    <message>
        <source>Etiqueta Rastreabilidade</source>
        <translation>Traceability Label</translation>
    </message>
    <message>
        <source>F1-&amp;Abrir</source>
        <translation>F1-&amp;Open</translation>
    </message>
    <message>
        <source>Inicia Leitura de Pesos da Balança</source>
        <translation>Start Reading Scale Weights</translation>
    </message>
    <message>
        <source>F2-P&amp;roduto</source>
        <translation>F2-P&amp;roduct</translation>
    </message>
    <message>
        <source>Seleciona Produto</source>
        <translation>Select Product</translation>
    </message>
    <message>
        <source>F3-&amp;Espécie</source>
        <translation>F3-&amp;Kind</translation>
    </message>
    <message>
        <source>Seleciona Espécie</source>
        <translation>Select Kind</translation>
    </message>
    <message>
        <source>F4-&amp;Tipif.</source>
        <translation>F4-&amp;Grading</translation>
    </message>
    <message>
        <source>Seleciona Tipificação</source>
        <translation>Select Grading</translation>
    </message>
    <message>
        <source>F5 - &amp;Confirma</source>
        <translation>F5 - &amp;Confirm</translation>
    </message>
    <message>
        <source>F6-&amp;Qual.</source>
        <translation>F6-&amp;Qual.</translation>
    </message>
    <message>
        <source>Seleciona Qualidade</source>
        <translation>Select Quality</translation>
    </message>
    <message>
        <source>F7-Pe&amp;so</source>
        <translation>F7-&amp;Weight</translation>
    </message>
    <message>
        <source>Seleciona Peso</source>
        <translation>Select Weight</translation>
    </message>
    <message>
        <source>F8-&amp;Gancheira</source>
        <translation>F8-&amp;Hook Rack</translation>
    </message>
    <message>
        <source>F9-&amp;Tara</source>
        <translation>F9-T&amp;are</translation>
    </message>
    <message>
        <source>Modifica Tara</source>
        <translation>Change Tare</translation>
    </message>
    <message>
        <source>F10-&amp;Ultima</source>
        <translation>F10-&amp;Last</translation>
    </message>
    <message>
        <source>Estorna última Pesagem</source>
        <translation>Reverse Last Weighing</translation>
    </message>
    <message>
        <source>Alt+F10-Et&amp;iq.</source>
        <translation>Alt+F10-La&amp;bel</translation>
    </message>
    <message>
        <source>Estornar Etiqueta Lida</source>
        <translation>Reverse Scanned Label</translation>
    </message>
    <message>
        <source>F11-&amp;Lote</source>
        <translation>F11-L&amp;ot</translation>
    </message>
    <message>
        <source>Altera o Lote</source>
        <translation>Change Lot</translation>
    </message>
    <message>
        <source>Alt+F12-Parar</source>
        <translation>Alt+F12-Stop</translation>
    </message>
    <message>
        <source>Parar Produção</source>
        <translation>Stop Production</translation>
    </message>
</context>
<context>
    <name>TF_ControleParadaProducao</name>
    <message>
        <source>Controle Parada Produção</source>
        <translation>Production Stop Control</translation>
    </message>
    <message>
        <source>&amp;Voltar</source>
        <translation>&amp;Back</translation>
    </message>
    <message>
        <source>&amp;Logoff</source>
        <translation>&amp;Log off</translation>
    </message>
    <message>
        <source>Logoff na aplicação</source>
        <translation>Log off the application</translation>
    </message>
    <message>
        <source>Estação de Trabalho Parada</source>
        <translation>Workstation Stopped</translation>
    </message>
    <message>
        <source>Parado desde</source>
        <translation>Stopped since</translation>
    </message>
    <message>
        <source>Linha de Produção</source>
        <translation>Production Line</translation>
    </message>
    <message>
        <source>Estação de Trabalho</source>
        <translation>Workstation</translation>
    </message>
    <message>
        <source>Operador</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>ATENÇÃO! Não existe Ordem de Produção Ativa.</source>
        <translation>ATTENTION! There is no active production order.</translation>
    </message>
    <message>
        <source>Erro na inserção da Parada!</source>
        <translation>Error while recording the stop!</translation>
    </message>
    <message>
        <source>ATENÇÃO! É obrigatório informar o motivo da parada!</source>
        <translation>ATTENTION! The reason for the stop is required!</translation>
    </message>
    <message>
        <source>Erro ao gravar o motivo da parada!</source>
        <translation>Error while saving the reason for the stop!</translation>
    </message>
    <message>
        <source>Confirma o Logoff da Aplicação?</source>
        <translation>Confirm logging off the application?</translation>
    </message>
</context>
<context>
    <name>TF_LoginLiberacaoPesagemDesossa</name>
    <message>
        <source>Login para Liberação</source>
        <translation>Authorization Login</translation>
    </message>
    <message>
        <source>Digite o nome e a Senha do Usuário</source>
        <translation>Enter the user name and password</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Senha</source>
        <translation>Password</translation>
    </message>
</context>
<context>
    <name>TF_MensagensPesagemDesossa</name>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Cancela&amp;r</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Fecha a Janela</source>
        <translation>Closes the window</translation>
    </message>
</context>
<context>
    <name>TF_PesagemDesossa</name>
    <message>
        <source>Entrada Produção</source>
        <translation>Production Entry</translation>
    </message>
    <message>
        <source>I&amp;niciar</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>Iniciar a pesagem</source>
        <translation>Start weighing</translation>
    </message>
    <message>
        <source>&amp;Parar</source>
        <translation>S&amp;top</translation>
    </message>
    <message>
        <source>Parada de produção</source>
        <translation>Production stop</translation>
    </message>
    <message>
        <source>Encerrar Ordem</source>
        <translation>Close Order</translation>
    </message>
    <message>
        <source>Finalizar</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>Processo</source>
        <translation>Process</translation>
    </message>
    <message>
        <source>Terminal</source>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>Linha</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Programada</source>
        <translation>Scheduled</translation>
    </message>
    <message>
        <source>Ativa</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Desativada</source>
        <translation>Inactive</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Descrição OP</source>
        <translation>Order Description</translation>
    </message>
    <message>
        <source>Procedência</source>
        <translation>Origin</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Realizada</source>
        <translation>Achieved</translation>
    </message>
    <message>
        <source>Und.</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>Placa</source>
        <translation>License Plate</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Data Abate</source>
        <translation>Slaughter Date</translation>
    </message>
    <message>
        <source>O. P.</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>Data ordem não pode ser maior que a atual !</source>
        <translation>The order date cannot be later than today!</translation>
    </message>
    <message>
        <source>Nenhum &quot;Local de Produção&quot; cadastrado para o usuário %1.
 Informe o Local de Produção nos Parâmetros para continuar !</source>
        <translation>No &quot;Production Site&quot; registered for user %1.
 Enter the production site in the parameters to continue!</translation>
    </message>
    <message>
        <source>A estação de pesagem não está disponível neste módulo.</source>
        <translation>The weighing station is not available in this module.</translation>
    </message>
    <message>
        <source>Operação não permitida! Esta Ordem de Produção não foi iniciada pelo Controle da Produção. </source>
        <translation>Operation not allowed! This production order was not started by Production Control. </translation>
    </message>
    <message>
        <source>Deseja desativar a Entrada da Produção da O.P. %1 ? </source>
        <translation>Do you want to deactivate the production entry of production order %1? </translation>
    </message>
    <message>
        <source>Atenção!</source>
        <translation>Attention!</translation>
    </message>
    <message>
        <source>A OP %1 pode ter sido alterada por outro programa e não está com a situação correta! Para prosseguir é necessário atualizar a tela.</source>
        <translation>Production order %1 may have been changed by another program and its status is not correct! To continue, the screen must be refreshed.</translation>
    </message>
    <message>
        <source>Atenção! A O. P. %1 não esta iniciada. Por favor, verifique!</source>
        <translation>Attention! Production order %1 is not started. Please check!</translation>
    </message>
    <message>
        <source>Ordem Já Encerrada ou Finalizada Automaticamente!</source>
        <translation>Order already closed or finished automatically!</translation>
    </message>
</context>
<context>
    <name>TF_PesagemDesossaDetalhe</name>
    <message>
        <source>Detalhes Entrada Produção</source>
        <translation>Production Entry Details</translation>
    </message>
    <message>
        <source>Erro na Rotina de Pesagem Genérica. Erro:</source>
        <translation>Error in the generic weighing routine. Error:</translation>
    </message>
    <message>
        <source>Etiqueta Rastreabilidade</source>
        <translation>Traceability Label</translation>
    </message>
    <message>
        <source>Etiqueta Reprocesso</source>
        <translation>Reprocessing Label</translation>
    </message>
    <message>
        <source>F1-E&amp;ncerrar</source>
        <translation>F1-Clo&amp;se</translation>
    </message>
    <message>
        <source>Não é possível abrir Pesagem! Lote de Matéria-Prima já encerrado! </source>
        <translation>The weighing cannot be opened! Raw material lot already closed! </translation>
    </message>
    <message>
        <source>Entrada da Desossa - Código de Barras</source>
        <translation>Deboning Entry - Barcode</translation>
    </message>
    <message>
        <source>Código de Barras:</source>
        <translation>Barcode:</translation>
    </message>
    <message>
        <source>.. Aguarde executando validações</source>
        <translation>.. Please wait, running validations</translation>
    </message>
</context>
<context>
    <name>TF_PesagemDesossaDetalheEstorno</name>
    <message>
        <source>Informe o Número da Etiqueta....</source>
        <translation>Enter the Label Number....</translation>
    </message>
    <message>
        <source>&lt;F5&gt; &amp;OK</source>
        <translation>&lt;F5&gt; &amp;OK</translation>
    </message>
    <message>
        <source>&lt;F4&gt; &amp;Cancel</source>
        <translation>&lt;F4&gt; &amp;Cancel</translation>
    </message>
    <message>
        <source>&lt;F8&gt; Configurar</source>
        <translation>&lt;F8&gt; Configure</translation>
    </message>
    <message>
        <source>Leitor</source>
        <translation>Reader</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Detalhes da Etiqueta</source>
        <translation>Label Details</translation>
    </message>
    <message>
        <source>Produto:</source>
        <translation>Product:</translation>
    </message>
    <message>
        <source>Lote:</source>
        <translation>Lot:</translation>
    </message>
    <message>
        <source>Data de Produção:</source>
        <translation>Production Date:</translation>
    </message>
    <message>
        <source>Quantidade:</source>
        <translation>Quantity:</translation>
    </message>
    <message>
        <source>Número de Série:</source>
        <translation>Serial Number:</translation>
    </message>
    <message>
        <source>Peso Bruto:</source>
        <translation>Gross Weight:</translation>
    </message>
    <message>
        <source>Tara:</source>
        <translation>Tare:</translation>
    </message>
    <message>
        <source>Peso Líquido:</source>
        <translation>Net Weight:</translation>
    </message>
    <message>
        <source>Usuário:</source>
        <translation>User:</translation>
    </message>
    <message>
        <source>Etiqueta:</source>
        <translation>Label:</translation>
    </message>
</context>
<context>
    <name>TF_PesagemDesossaImpressao</name>
    <message>
        <source>Impressão Pesagens Desossa</source>
        <translation>Deboning Weighings Printout</translation>
    </message>
    <message>
        <source>Tipo de Impressão do Relatório</source>
        <translation>Report Print Type</translation>
    </message>
    <message>
        <source>&amp;Analítico</source>
        <translation>&amp;Detailed</translation>
    </message>
    <message>
        <source>&amp;Sintético (Resumo)</source>
        <translation>Su&amp;mmary</translation>
    </message>
    <message>
        <source>Fazer Quebra Pela Qualidade da Carcaça</source>
        <translation>Group by Carcass Quality</translation>
    </message>
    <message>
        <source>Não há nada a ser impresso!!!</source>
        <translation>There is nothing to print!!!</translation>
    </message>
</context>
<context>
    <name>TF_PesagemDesossaLeituraEtiqueta</name>
    <message>
        <source>Etiquetas Lidas</source>
        <translation>Scanned Labels</translation>
    </message>
    <message>
        <source>Etiqueta Manual</source>
        <translation>Manual Label</translation>
    </message>
    <message>
        <source>F12 - Manual </source>
        <translation>F12 - Manual </translation>
    </message>
    <message>
        <source>Ordem</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>Código de Barras</source>
        <translation>Barcode</translation>
    </message>
    <message>
        <source>Gancheira</source>
        <translation>Hook Rack</translation>
    </message>
    <message>
        <source>Lidas</source>
        <translation>Scanned</translation>
    </message>
    <message>
        <source>Restantes</source>
        <translation>Remaining</translation>
    </message>
</context>
<context>
    <name>TF_PesagemDesossaRetorno</name>
    <message>
        <source>Pesagem Retorno de Matéria-Prima</source>
        <translation>Raw Material Return Weighing</translation>
    </message>
    <message>
        <source>Erro na Rotina de Pesagem Genérica. Erro:</source>
        <translation>Error in the generic weighing routine. Error:</translation>
    </message>
    <message>
        <source>F1-&amp;Abrir Pesagem</source>
        <translation>F1-&amp;Open Weighing</translation>
    </message>
    <message>
        <source>Inicia Leitura de Pesos da Balança</source>
        <translation>Start Reading Scale Weights</translation>
    </message>
    <message>
        <source>Ctrl+F2-&amp;E&amp;storno</source>
        <translation>Ctrl+F2-Re&amp;versal</translation>
    </message>
    <message>
        <source>Estorna última Pesagem</source>
        <translation>Reverse Last Weighing</translation>
    </message>
    <message>
        <source>F10-2ª Via</source>
        <translation>F10-2nd Copy</translation>
    </message>
    <message>
        <source>Imprimir Segunda Via Etiqueta Garrão</source>
        <translation>Print Second Copy of Shank Label</translation>
    </message>
    <message>
        <source>Produto:</source>
        <translation>Product:</translation>
    </message>
    <message>
        <source>&lt;F6&gt;Etiqueta:</source>
        <translation>&lt;F6&gt;Label:</translation>
    </message>
    <message>
        <source>Data Produção:</source>
        <translation>Production Date:</translation>
    </message>
    <message>
        <source>Data Validade:</source>
        <translation>Expiry Date:</translation>
    </message>
    <message>
        <source>Peso Etiqueta:</source>
        <translation>Label Weight:</translation>
    </message>
    <message>
        <source>Tara:</source>
        <translation>Tare:</translation>
    </message>
    <message>
        <source>Peças:</source>
        <translation>Pieces:</translation>
    </message>
    <message>
        <source>Pesagem Automática</source>
        <translation>Automatic Weighing</translation>
    </message>
    <message>
        <source>&lt;F5&gt; - &amp;Confirma</source>
        <translation>&lt;F5&gt; - &amp;Confirm</translation>
    </message>
    <message>
        <source>Peso Bruto</source>
        <translation>Gross Weight</translation>
    </message>
    <message>
        <source>Tara</source>
        <translation>Tare</translation>
    </message>
    <message>
        <source>Líquido</source>
        <translation>Net</translation>
    </message>
    <message>
        <source>Pesagem Desativada</source>
        <translation>Weighing Disabled</translation>
    </message>
    <message>
        <source>Aguardando Pesagem...</source>
        <translation>Waiting for Weighing...</translation>
    </message>
    <message>
        <source>Número Caixa</source>
        <translation>Box Number</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>Produção</source>
        <translation>Production</translation>
    </message>
    <message>
        <source>Validade</source>
        <translation>Expiry</translation>
    </message>
    <message>
        <source>Peso Retornado</source>
        <translation>Returned Weight</translation>
    </message>
    <message>
        <source>Peças</source>
        <translation>Pieces</translation>
    </message>
    <message>
        <source>Pesagem Retorno Produção</source>
        <translation>Production Return Weighing</translation>
    </message>
    <message>
        <source>F1-E&amp;ncerrar Pesagem</source>
        <translation>F1-Clo&amp;se Weighing</translation>
    </message>
    <message>
        <source>Produto não Localizado!</source>
        <translation>Product not found!</translation>
    </message>
    <message>
        <source>É Necessário Informar o Produto!</source>
        <translation>The product must be entered!</translation>
    </message>
    <message>
        <source>É Necessário abrir a pesagem! </source>
        <translation>The weighing must be opened! </translation>
    </message>
    <message>
        <source>Etiqueta inválida, ou não Efetuada a Entrada na Desossa!</source>
        <translation>Invalid label, or no deboning entry made!</translation>
    </message>
    <message>
        <source>Etiqueta : </source>
        <translation>Label : </translation>
    </message>
    <message>
        <source>. Peso Liquido: </source>
        <translation>. Net weight: </translation>
    </message>
    <message>
        <source>, Gravada com Sucesso</source>
        <translation>, saved successfully</translation>
    </message>
    <message>
        <source>ATENÇÃO! Não existe(m) pesagem(s) para esta operação.</source>
        <translation>ATTENTION! There are no weighings for this operation.</translation>
    </message>
    <message>
        <source>Usuário sem permissão para emitir segunda via de etiqueta! Verifique as permissões no cadastro de funcionário!</source>
        <translation>User not allowed to issue a second copy of a label! Check the permissions in the employee record!</translation>
    </message>
</context>
<context>
    <name>TF_PesagemDesossaRetornoEstorno</name>
    <message>
        <source>Estorno Pesagem</source>
        <translation>Weighing Reversal</translation>
    </message>
    <message>
        <source>&lt;F5&gt; &amp;OK</source>
        <translation>&lt;F5&gt; &amp;OK</translation>
    </message>
    <message>
        <source>&lt;F4&gt; &amp;Cancel</source>
        <translation>&lt;F4&gt; &amp;Cancel</translation>
    </message>
    <message>
        <source>&lt;F8&gt; Con&amp;figurar</source>
        <translation>&lt;F8&gt; Con&amp;figure</translation>
    </message>
    <message>
        <source>Forma de Entrada</source>
        <translation>Entry Mode</translation>
    </message>
    <message>
        <source>Leitor</source>
        <translation>Reader</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>&lt;F2&gt; Última Pesagem</source>
        <translation>&lt;F2&gt; Last Weighing</translation>
    </message>
    <message>
        <source>&lt;F3&gt; Etiqueta</source>
        <translation>&lt;F3&gt; Label</translation>
    </message>
    <message>
        <source>Detalhes da Etiqueta</source>
        <translation>Label Details</translation>
    </message>
    <message>
        <source>Produto:</source>
        <translation>Product:</translation>
    </message>
    <message>
        <source>Data Produção:</source>
        <translation>Production Date:</translation>
    </message>
    <message>
        <source>Data Validade:</source>
        <translation>Expiry Date:</translation>
    </message>
    <message>
        <source>Peças Etiqueta:</source>
        <translation>Label Pieces:</translation>
    </message>
    <message>
        <source>Peso Etiqueta:</source>
        <translation>Label Weight:</translation>
    </message>
    <message>
        <source>Operação não permitida! Etiqueta não informada!</source>
        <translation>Operation not allowed! No label entered!</translation>
    </message>
    <message>
        <source>Estorno realizado com sucesso!</source>
        <translation>Reversal completed successfully!</translation>
    </message>
</context>
<context>
    <name>TransacaoLaco</name>
    <message>
        <source>Não foi possível saber se as pesagens foram gravadas. Confira as pesagens antes de usar as etiquetas impressas de número %1!</source>
        <translation>It was not possible to know whether the weighings were recorded. Check the weighings before using the printed labels number %1!</translation>
    </message>
    <message>
        <source>As pesagens não foram gravadas: as etiquetas impressas de número %1 não valem e devem ser descartadas!</source>
        <translation>The weighings were not recorded: the printed labels number %1 are void and must be discarded!</translation>
    </message>
</context>
<context>
    <name>ValidacaoEtiqueta</name>
    <message>
        <source>A etiqueta lida não foi gerada pela pesagem de Quarteio!</source>
        <translation>The scanned label was not generated by the quartering weighing!</translation>
    </message>
    <message>
        <source>Não é possível obter dados necessários para validação de exigências do destino informado nos Itens da Ordem de Venda desta O.P. !</source>
        <translation>The data needed to validate the requirements of the destination entered in the sales order items of this production order cannot be obtained!</translation>
    </message>
    <message>
        <source>Esta etiqueta não pode ser lida nesta O.P.!</source>
        <translation>This label cannot be scanned in this production order!</translation>
    </message>
    <message>
        <source>Operação não permitida!</source>
        <translation>Operation not allowed!</translation>
    </message>
    <message>
        <source>Esta carcaça pertence a um lote desclassificado para o Mercado de Destino </source>
        <translation>This carcass belongs to a lot disqualified for destination market </translation>
    </message>
    <message>
        <source>!</source>
        <translation>!</translation>
    </message>
    <message>
        <source>Não está parametrizado as procedências do Mercado Destino Informado nos Itens desta Ordem de Produção.</source>
        <translation>The origins of the destination market entered in the items of this production order are not configured.</translation>
    </message>
    <message>
        <source>Acesse o cadastro de &quot;Destino Abate&quot; e informe as procedências permitidas!!!</source>
        <translation>Open the &quot;Slaughter Destination&quot; record and enter the allowed origins!!!</translation>
    </message>
    <message>
        <source>O Mercado Destino &quot;</source>
        <translation>Destination market &quot;</translation>
    </message>
    <message>
        <source>&quot; - </source>
        <translation>&quot; - </translation>
    </message>
    <message>
        <source> da O.V. não permite carcaças habilitada para &quot;</source>
        <translation> of the sales order does not allow carcasses approved for &quot;</translation>
    </message>
    <message>
        <source>&quot; da O.V. não permite a Classificação Chile &quot;</source>
        <translation>&quot; of the sales order does not allow Chile classification &quot;</translation>
    </message>
    <message>
        <source>&quot;</source>
        <translation>&quot;</translation>
    </message>
    <message>
        <source>Operação não Pemitida! É necessário informar a Data de Abate para a Ordem de Produção na Aba &quot;Lote Matéria-Prima&quot;.</source>
        <translation>Operation not allowed! The slaughter date of the production order must be entered in the &quot;Raw Material Lot&quot; tab.</translation>
    </message>
    <message>
        <source>A data de abate da ordem de produção (</source>
        <translation>The slaughter date of the production order (</translation>
    </message>
    <message>
        <source>) </source>
        <translation>) </translation>
    </message>
    <message>
        <source>não é a mesma do abate da carcaça (</source>
        <translation>is not the same as that of the carcass slaughter (</translation>
    </message>
    <message>
        <source>não é a mesma da Etiqueta Consumida (</source>
        <translation>is not the same as that of the consumed label (</translation>
    </message>
    <message>
        <source>). </source>
        <translation>). </translation>
    </message>
    <message>
        <source>E o destino informado na Ordem de Venda exige que essas datas sejam iguais!</source>
        <translation>And the destination entered in the sales order requires these dates to be equal!</translation>
    </message>
    <message>
        <source>E o destino M.I. exige que essas datas sejam iguais!</source>
        <translation>And the domestic market destination requires these dates to be equal!</translation>
    </message>
    <message>
        <source>PH não informado para esta Carcaça!</source>
        <translation>PH not entered for this carcass!</translation>
    </message>
    <message>
        <source>Data Abate: </source>
        <translation>Slaughter Date: </translation>
    </message>
    <message>
        <source>Sequência: </source>
        <translation>Sequence: </translation>
    </message>
    <message>
        <source>E o destino informado na Ordem de Venda exige que o PH seja verificado.!!</source>
        <translation>And the destination entered in the sales order requires the PH to be checked.!!</translation>
    </message>
    <message>
        <source>Esta carcaça não está classificada por PH!</source>
        <translation>This carcass is not classified by PH!</translation>
    </message>
    <message>
        <source>PH Carcaça = </source>
        <translation>Carcass PH = </translation>
    </message>
    <message>
        <source>PH Mercado Destino = </source>
        <translation>Destination market PH = </translation>
    </message>
    <message>
        <source> a </source>
        <translation> to </translation>
    </message>
    <message>
        <source>Esta carcaça não está classificada como &quot;EX&quot; - Exportável na Digitação de PH. </source>
        <translation>This carcass is not classified as &quot;EX&quot; - Exportable in the PH Entry. </translation>
    </message>
    <message>
        <source>Esta carcaça não está classificada como &quot;EX&quot; ou &quot;NR&quot; - Exportável ou Não Exportável na Digitação de PH. </source>
        <translation>This carcass is not classified as &quot;EX&quot; or &quot;NR&quot; - Exportable or Non-exportable in the PH Entry. </translation>
    </message>
    <message>
        <source>A Carcaça pertence a uma Câmara que NÃO está marcada como Maturada na Digitação de PH!!</source>
        <translation>The carcass belongs to a chiller that is NOT marked as Matured in the PH Entry!!</translation>
    </message>
    <message>
        <source>A quantidade de tempo de maturação - </source>
        <translation>The maturation time - </translation>
    </message>
    <message>
        <source> hora(s) -  é maior que o intervalo entre o fechamento e a abertura da câmara (</source>
        <translation> hour(s) -  is greater than the interval between closing and opening the chiller (</translation>
    </message>
    <message>
        <source>) - </source>
        <translation>) - </translation>
    </message>
    <message>
        <source> hora(s) -. </source>
        <translation> hour(s) -. </translation>
    </message>
    <message>
        <source>E o destino informado na Ordem de Venda exige que seja maior ou igual.!!</source>
        <translation>And the destination entered in the sales order requires it to be greater or equal.!!</translation>
    </message>
    <message>
        <source>Operação não Permitida! Carcaça foi Desclassificada para o Mercado de Destino </source>
        <translation>Operation not allowed! The carcass was disqualified for destination market </translation>
    </message>
    <message>
        <source>Motivo(s) :</source>
        <translation>Reason(s) :</translation>
    </message>
    <message>
        <source>Esta carcaça possui uma cronologia(</source>
        <translation>This carcass has a dentition(</translation>
    </message>
    <message>
        <source> - </source>
        <translation> - </translation>
    </message>
    <message>
        <source>) não válida para o Destino da Ordem de Venda que prevê Cronologia de &quot;</source>
        <translation>) not valid for the sales order destination, which requires dentition of &quot;</translation>
    </message>
    <message>
        <source> à </source>
        <translation> to </translation>
    </message>
    <message>
        <source>&quot;. </source>
        <translation>&quot;. </translation>
    </message>
    <message>
        <source>O destino informado na Ordem de Venda exige que a Cronologia seja válida!!</source>
        <translation>The destination entered in the sales order requires a valid dentition!!</translation>
    </message>
    <message>
        <source>Operação não permitida.</source>
        <translation>Operation not allowed.</translation>
    </message>
    <message>
        <source> A Etiqueta lida pertence à Gancheira </source>
        <translation> The scanned label belongs to hook rack </translation>
    </message>
    <message>
        <source> !</source>
        <translation> !</translation>
    </message>
    <message>
        <source>Operação não permitida! Esta etiqueta é de origem &quot;Devolução&quot; e a mesma encontra-se em aberto! É necessário concluir a Devolução para efetuar a saida desta etiqueta!</source>
        <translation>Operation not allowed! This label comes from a &quot;Return&quot; that is still open! The return must be completed before this label can be issued!</translation>
    </message>
    <message>
        <source>Operação não permitida! Etiqueta lida não possui o Rastreio informado !</source>
        <translation>Operation not allowed! The scanned label does not have the tracking entered!</translation>
    </message>
    <message>
        <source>Operação não permitida! Rastreio da Ordem de Produção esta divergente do rastreio da etiqueta Lida ( </source>
        <translation>Operation not allowed! The production order tracking differs from the tracking of the scanned label ( </translation>
    </message>
    <message>
        <source> ) !</source>
        <translation> ) !</translation>
    </message>
    <message>
        <source>Não é permitido gravar o SIF </source>
        <translation>Not allowed to record SIF </translation>
    </message>
    <message>
        <source>O lote de Matéria-Prima </source>
        <translation>Raw material lot </translation>
    </message>
    <message>
        <source>, da Ordem de Produção </source>
        <translation>, of production order </translation>
    </message>
    <message>
        <source> pertence ao SIF </source>
        <translation> belongs to SIF </translation>
    </message>
    <message>
        <source>Operação não permitida! Produto com data validade vencida (</source>
        <translation>Operation not allowed! Product past its expiry date (</translation>
    </message>
    <message>
        <source>) dentro deste Pallet! Verifique!</source>
        <translation>) within this pallet! Please check!</translation>
    </message>
    <message>
        <source>)! Verifique!</source>
        <translation>)! Please check!</translation>
    </message>
    <message>
        <source>Operação não permitida! Esse produto foi bloqueado pelo processo de Bloqueio Produção dentro deste Pallet! Verifique!</source>
        <translation>Operation not allowed! This product was blocked by the Production Block process within this pallet! Please check!</translation>
    </message>
    <message>
        <source>Esta etiqueta possui entrada de Recepção Física (</source>
        <translation>This label has a physical receiving entry (</translation>
    </message>
    <message>
        <source>) e a matéria-prima Informada está com à ( </source>
        <translation>) and the raw material entered has ( </translation>
    </message>
    <message>
        <source>Esta etiqueta não possui entrada de Recepção Física e a matéria-prima está com a Recepção ( </source>
        <translation>This label has no physical receiving entry and the raw material has receiving ( </translation>
    </message>
    <message>
        <source>Código de Barras Inválido!</source>
        <translation>Invalid barcode!</translation>
    </message>
    <message>
        <source>Etiqueta Inexistente!</source>
        <translation>Label does not exist!</translation>
    </message>
    <message>
        <source>Essa etiqueta de quarteio só pode ser lida na opção Leitor/Balança!</source>
        <translation>This quartering label can only be scanned with the Reader/Scale option!</translation>
    </message>
    <message>
        <source>Etiqueta já lida na Desossa!</source>
        <translation>Label already scanned in deboning!</translation>
    </message>
    <message>
        <source>A Etiqueta lida não foi localizada no sistema!</source>
        <translation>The scanned label was not found in the system!</translation>
    </message>
    <message>
        <source>Atenção, peso do produto não pode ser menor ou igual a zero! Verifique!</source>
        <translation>Attention, the product weight cannot be less than or equal to zero! Please check!</translation>
    </message>
    <message>
        <source>Este Produto não está cadastrado como Matéria-Prima em nenhuma das OP Ativas! Verifique!</source>
        <translation>This product is not registered as raw material in any active production order! Please check!</translation>
    </message>
    <message>
        <source>Operação não permitida! Na OP </source>
        <translation>Operation not allowed! In production order </translation>
    </message>
    <message>
        <source> foi indicado que a Materia-Prima </source>
        <translation> it was stated that the raw material </translation>
    </message>
    <message>
        <source> precisa ser do tipo sobra de produção!</source>
        <translation> must be of the production leftover type!</translation>
    </message>
    <message>
        <source>Operação não permitida! A etiqueta lida é de sobra de produção e na OP </source>
        <translation>Operation not allowed! The scanned label is a production leftover and in production order </translation>
    </message>
    <message>
        <source> deve ser de produção normal!</source>
        <translation> must be of normal production!</translation>
    </message>
    <message>
        <source>Operação não Permitida! A Quantidade de Peças da Etiqueta é maior que a Quantidade Máxima Configurada nos Parâmetros da Produção.</source>
        <translation>Operation not allowed! The label&apos;s piece quantity is greater than the maximum quantity set in the Production Parameters.</translation>
    </message>
    <message>
        <source>É necessário informar o produto!</source>
        <translation>The product must be entered!</translation>
    </message>
    <message>
        <source>Data de Abate lido(</source>
        <translation>Scanned slaughter date(</translation>
    </message>
    <message>
        <source>) diferente da Matéria-Prima Informada na OP!</source>
        <translation>) different from the raw material entered in the production order!</translation>
    </message>
    <message>
        <source>Etiqueta inválida!</source>
        <translation>Invalid label!</translation>
    </message>
    <message>
        <source>Não foi gerado Quarteio para esta Etiqueta!</source>
        <translation>No quartering was generated for this label!</translation>
    </message>
    <message>
        <source>Para ler etiqueta da Rastreabilidade é necessário informar a forma entrada &quot;Leitor e Balança&quot;!</source>
        <translation>To scan a traceability label, the entry mode must be &quot;Reader and Scale&quot;!</translation>
    </message>
    <message>
        <source>CodBar deve ter 16 posições!</source>
        <translation>The barcode must have 16 characters!</translation>
    </message>
    <message>
        <source>Código de Barras com Origem (</source>
        <translation>Barcode with origin (</translation>
    </message>
    <message>
        <source>) Inválida!</source>
        <translation>) Invalid!</translation>
    </message>
    <message>
        <source>Código de Barras com Banda (</source>
        <translation>Barcode with side (</translation>
    </message>
    <message>
        <source>Registro Abate(</source>
        <translation>Slaughter Record(</translation>
    </message>
    <message>
        <source>) Inválido!</source>
        <translation>) Invalid!</translation>
    </message>
    <message>
        <source>A Etiqueta já foi lida!</source>
        <translation>The label has already been scanned!</translation>
    </message>
    <message>
        <source>Registro Abate (</source>
        <translation>Slaughter Record (</translation>
    </message>
    <message>
        <source>) não encontrado!</source>
        <translation>) not found!</translation>
    </message>
    <message>
        <source>Não foi encontrada a pesagem da carcaça para esta etiqueta lida!</source>
        <translation>The carcass weighing for this scanned label was not found!</translation>
    </message>
    <message>
        <source>Esta etiqueta pertence ao abate de &quot;</source>
        <translation>This label belongs to the slaughter of &quot;</translation>
    </message>
    <message>
        <source>&quot;, diferente da data de abate informada no lote &quot;</source>
        <translation>&quot;, different from the slaughter date entered in lot &quot;</translation>
    </message>
    <message>
        <source>&quot;!</source>
        <translation>&quot;!</translation>
    </message>
    <message>
        <source>Etiqueta já Lida!</source>
        <translation>Label already scanned!</translation>
    </message>
    <message>
        <source>Aguardando Pesagem</source>
        <translation>Waiting for Weighing</translation>
    </message>
</context>
<context>
    <name>db::Connection</name>
    <message>
        <source>A conexão com o servidor de banco de dados foi perdida. Nada foi gravado.</source>
        <translation>The connection to the database server was lost. Nothing was recorded.</translation>
    </message>
    <message>
        <source>Sem conexão com o servidor de banco de dados. Verifique a rede e tente novamente.</source>
        <translation>No connection to the database server. Check the network and try again.</translation>
    </message>
    <message>
        <source>A conexão com o servidor caiu durante a gravação e não foi possível saber se ela foi concluída. Verifique se o registro existe antes de repetir.</source>
        <translation>The connection to the server dropped while recording and it could not be determined whether the recording completed. Check whether the record exists before repeating.</translation>
    </message>
</context>
<context>
    <name>desossa::DbHelpers</name>
    <message>
        <source>Sequence %1 não existe!</source>
        <translation>Sequence %1 does not exist!</translation>
    </message>
    <message>
        <source>Tipo de dado inválido!</source>
        <translation>Invalid data type!</translation>
    </message>
</context>
<context>
    <name>desossa::FormSupport</name>
    <message>
        <source>Nenhuma impressora disponível. Instale uma impressora ou escolha imprimir em arquivo.</source>
        <translation>No printer available. Install a printer or choose to print to a file.</translation>
    </message>
</context>
<context>
    <name>desossa::Library</name>
    <message>
        <source>Data/hora do servidor é muito diferente do computador local.</source>
        <translation>The server date/time is very different from the local computer&apos;s.</translation>
    </message>
</context>
<context>
    <name>desossa::PastaPrivada</name>
    <message>
        <source>Não foi possível criar a pasta de trabalho %1: %2</source>
        <translation>Could not create the working folder %1: %2</translation>
    </message>
    <message>
        <source>A pasta de trabalho %1 não é uma pasta.</source>
        <translation>The working folder %1 is not a folder.</translation>
    </message>
    <message>
        <source>A pasta de trabalho %1 pertence a outro usuário ou pode ser alterada por outros. Indique uma pasta só do usuário (permissão 0700).</source>
        <translation>The working folder %1 belongs to another user or can be changed by others. Choose a folder owned only by the user (permission 0700).</translation>
    </message>
    <message>
        <source>Não foi possível criar o arquivo %1: %2</source>
        <translation>Could not create the file %1: %2</translation>
    </message>
</context>
<context>
    <name>desossa::TF_Consult_Form5</name>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Finds a record</translation>
    </message>
    <message>
        <source>&amp;Detalhes</source>
        <translation>&amp;Details</translation>
    </message>
    <message>
        <source>Exibir detalhes do item selecionado</source>
        <translation>Show the details of the selected item</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir os dados da consulta</source>
        <translation>Print the query data</translation>
    </message>
    <message>
        <source>&amp;Gráfico</source>
        <translation>&amp;Chart</translation>
    </message>
</context>
<context>
    <name>desossa::TF_DetailGrid5</name>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>Gravar e inserir um registro</source>
        <translation>Save and insert a record</translation>
    </message>
    <message>
        <source>&amp;Grava</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Gravar e fechar a tela</source>
        <translation>Save and close the screen</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>&amp;Adiciona</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Confirma a exclusão do registro?</source>
        <translation>Confirm deletion of the record?</translation>
    </message>
    <message>
        <source>Deseja gravar as alterações?</source>
        <translation>Do you want to save the changes?</translation>
    </message>
</context>
<context>
    <name>desossa::TF_Erro</name>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copy technical information</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>desossa::TF_ImpressaoEtiquetasMensagem</name>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>desossa::TF_Mensagem</name>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Ok &lt;F5&gt;</source>
        <translation>&amp;OK &lt;F5&gt;</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>desossa::TF_MensagemPadrao</name>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>desossa::TF_PesquisaGlobal5</name>
    <message>
        <source>Pesquisa </source>
        <translation>Search </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Finds a record</translation>
    </message>
    <message>
        <source>Iniciado</source>
        <translation>Starts with</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Ends with</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Contains</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Upper case</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>&amp;Lower case</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Exact</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Coluna de pesquisa inválida: %1</source>
        <translation>Invalid search column: %1</translation>
    </message>
</context>
<context>
    <name>desossa::TF_Preview</name>
    <message>
        <source>Visualização</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>Primeira página</source>
        <translation>First page</translation>
    </message>
    <message>
        <source>Página anterior</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>Ir para a página ...</source>
        <translation>Go to page ...</translation>
    </message>
    <message>
        <source>Paginação</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>Próxima página</source>
        <translation>Next page</translation>
    </message>
    <message>
        <source>Última página</source>
        <translation>Last page</translation>
    </message>
    <message>
        <source>Largura da Página</source>
        <translation>Page Width</translation>
    </message>
    <message>
        <source>Página Inteira</source>
        <translation>Whole Page</translation>
    </message>
    <message>
        <source>Tamanho Normal</source>
        <translation>Normal Size</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Imprime</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Ir para página ...</source>
        <translation>Go to page ...</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Página %1 de %2</source>
        <translation>Page %1 of %2</translation>
    </message>
</context>
<context>
    <name>desossa::TF_Print_Form5</name>
    <message>
        <source>Relatorio</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>&amp;Visualiza</source>
        <translation>Pre&amp;view</translation>
    </message>
    <message>
        <source>Exibir o relatório em vídeo</source>
        <translation>Show the report on screen</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>E&amp;xportar</source>
        <translation>Expor&amp;t</translation>
    </message>
    <message>
        <source>&amp;Envia</source>
        <translation>&amp;Send</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
</context>
<context>
    <name>desossa::TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Accounting Inconsistencies</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Total: %1</source>
        <translation>Total: %1</translation>
    </message>
    <message>
        <source>Relação Inconsistências Contabilização</source>
        <translation>Accounting Inconsistencies Report</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Company:</translation>
    </message>
    <message>
        <source>Período:</source>
        <translation>Period:</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Issued:</translation>
    </message>
    <message>
        <source>Pag.:</source>
        <translation>Page:</translation>
    </message>
    <message>
        <source>%1 a %2</source>
        <translation>%1 to %2</translation>
    </message>
</context>
<context>
    <name>desossa::TF_Single_Form5</name>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Close the screen</translation>
    </message>
</context>
<context>
    <name>desossa::TF_VerificaSenha</name>
    <message>
        <source>Login</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>Digite o nome do usuário e a senha</source>
        <translation>Enter the user name and password</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Senha</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Senha e usuário não combinam !</source>
        <translation>Password and user do not match!</translation>
    </message>
</context>
<context>
    <name>desossa::TFilter5</name>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>desossa::TableDataset</name>
    <message>
        <source>Nome de tabela inválido: %1</source>
        <translation>Invalid table name: %1</translation>
    </message>
    <message>
        <source>Nome de campo inválido: %1</source>
        <translation>Invalid field name: %1</translation>
    </message>
    <message>
        <source>Campo %1 não encontrado.</source>
        <translation>Field %1 not found.</translation>
    </message>
    <message>
        <source>Registro não encontrado: foi alterado ou excluído por outro usuário.</source>
        <translation>Record not found: it was changed or deleted by another user.</translation>
    </message>
</context>
<context>
    <name>desossa::devices::Rotinas</name>
    <message>
        <source>.:: Advertência ::.</source>
        <translation>.:: Warning ::.</translation>
    </message>
    <message>
        <source>Porta de Comunicação parametrizada &quot;%1&quot; não existe ou está indisponível.</source>
        <translation>The configured communication port &quot;%1&quot; does not exist or is unavailable.</translation>
    </message>
    <message>
        <source>Não foi possível abrir a porta de comunicação &quot;%1:%2
%3</source>
        <translation>Could not open the communication port &quot;%1:%2
%3</translation>
    </message>
    <message>
        <source>Dispositivo desconhecido.
Entre em contato com o suporte técnico!</source>
        <translation>Unknown device.
Please contact technical support!</translation>
    </message>
    <message>
        <source>Leitor Serial parametrizado &quot;%1&quot; não existe ou está indisponível.</source>
        <translation>The configured serial reader &quot;%1&quot; does not exist or is unavailable.</translation>
    </message>
    <message>
        <source>Atenção! Balança não localizada! Verifique se a Balança está ligada e conectada na Estação de Trabalho!!</source>
        <translation>Attention! Scale not found! Check that the scale is switched on and connected to the workstation!!</translation>
    </message>
</context>
<context>
    <name>desossa::devices::TComPort</name>
    <message>
        <source>Não foi possível abrir a porta %1: %2</source>
        <translation>Could not open port %1: %2</translation>
    </message>
</context>
<context>
    <name>desossa::devices::TF_ConfiguracaoPortaSerial</name>
    <message>
        <source>Configuração da Porta Serial</source>
        <translation>Serial Port Setup</translation>
    </message>
    <message>
        <source>Porta</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Velocidade</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>Bits de dados</source>
        <translation>Data bits</translation>
    </message>
    <message>
        <source>Bits de parada</source>
        <translation>Stop bits</translation>
    </message>
    <message>
        <source>Paridade</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>Controle de fluxo</source>
        <translation>Flow control</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
<context>
    <name>desossa::devices::TListaBalancas</name>
    <message>
        <source>ATENÇÃO! Não existem balanças parametrizadas. Por favor verifique.</source>
        <translation>ATTENTION! No scales are configured. Please check.</translation>
    </message>
</context>
<context>
    <name>desossa::labels::EtiquetaEstacao</name>
    <message>
        <source>Problemas ao abrir conexão com a porta %1 da impressora !</source>
        <translation>Problems opening the connection to printer port %1!</translation>
    </message>
    <message>
        <source>É necessário configurar o Layout de Etiqueta no cadastro Destino do Abate!!!</source>
        <translation>The label layout must be set up in the slaughter destination record!!!</translation>
    </message>
    <message>
        <source>O Layout (%1) encontra-se inativo! Por favor, verifique! </source>
        <translation>Layout (%1) is inactive! Please check! </translation>
    </message>
    <message>
        <source>É necessário configurar o Layout de Etiqueta no Cadastro de Linha de Produção!!!</source>
        <translation>The label layout must be set up in the production line record!!!</translation>
    </message>
    <message>
        <source>Problemas ao enviar a etiqueta para a porta %1 da impressora! A pesagem não foi gravada: se alguma etiqueta saiu da impressora, ela não vale e deve ser descartada!</source>
        <translation>Problems sending the label to printer port %1! The weighing was not recorded: any label that came out of the printer is void and must be discarded!</translation>
    </message>
</context>
<context>
    <name>desossa::labels::EtiquetaZPL</name>
    <message>
        <source>Atenção Problemas no parâmetro %1 com valor %2 e tipo de dados %3</source>
        <translation>Attention: problems with parameter %1 with value %2 and data type %3</translation>
    </message>
    <message>
        <source>Layout Etiqueta (%1) não localizado. Por favor verifique.</source>
        <translation>Label layout (%1) not found. Please check.</translation>
    </message>
    <message>
        <source>O campo Comando SQL do Layout Etiqueta (%1) está vazio. Por favor verifique.</source>
        <translation>The SQL Command field of label layout (%1) is empty. Please check.</translation>
    </message>
    <message>
        <source>O campo Código ZPL %1 dpi do Layout Etiqueta (%2) está vazio. Por favor verifique.</source>
        <translation>The ZPL Code %1 dpi field of label layout (%2) is empty. Please check.</translation>
    </message>
    <message>
        <source>Parâmetro (%1) informado no SQL do Layout de Etiqueta (%2) não previsto na Rotina de Impressão</source>
        <translation>Parameter (%1) given in the SQL of label layout (%2) is not provided for by the printing routine</translation>
    </message>
    <message>
        <source>Resolução de impressora (%1) desconhecida para o Layout Etiqueta (%2): use 1 (203 dpi), 2 (300 dpi) ou 3 (600 dpi).</source>
        <translation>Unknown printer resolution (%1) for label layout (%2): use 1 (203 dpi), 2 (300 dpi) or 3 (600 dpi).</translation>
    </message>
    <message>
        <source>O Comando SQL do Layout Etiqueta (%1) não retornou registros. Etiqueta não impressa.</source>
        <translation>The SQL command of label layout (%1) returned no records. Label not printed.</translation>
    </message>
</context>
<context>
    <name>desossa::labels::TF_Impressao2Via</name>
    <message>
        <source>Impressão Segunda Via </source>
        <translation>Second Copy Printing </translation>
    </message>
    <message>
        <source>Motivo</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>Pesquisa o motivo &lt;F3&gt;</source>
        <translation>Search for the reason &lt;F3&gt;</translation>
    </message>
    <message>
        <source>Detalhes da Etiqueta</source>
        <translation>Label Details</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>Lote</source>
        <translation>Lot</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Peso Bruto</source>
        <translation>Gross Weight</translation>
    </message>
    <message>
        <source>Tara</source>
        <translation>Tare</translation>
    </message>
    <message>
        <source>Peso Líquido</source>
        <translation>Net Weight</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Data de Produção</source>
        <translation>Production Date</translation>
    </message>
    <message>
        <source>Número de Série</source>
        <translation>Serial Number</translation>
    </message>
    <message>
        <source>Número de Etiqueta inexistente ou já expedida!
Caso a etiqueta for expedida, utilize a reimpressão.</source>
        <translation>Label number does not exist or has already been shipped!
If the label was shipped, use reprinting.</translation>
    </message>
    <message>
        <source>Motivo Impressão 2ª Via não Localizado!</source>
        <translation>Reason for second copy printing not found!</translation>
    </message>
    <message>
        <source>É obrigatório informar o motivo da 2ª Via da Etiqueta!</source>
        <translation>The reason for the second copy of the label is required!</translation>
    </message>
</context>
<context>
    <name>desossa::labels::TF_ImpressaoEtiquetaInternaGRF</name>
    <message>
        <source>Selecionar Pacotes GRF</source>
        <translation>Select GRF Packages</translation>
    </message>
    <message>
        <source>&amp;Arquivos</source>
        <translation>&amp;Files</translation>
    </message>
    <message>
        <source>Envia .GRF para a Impressora</source>
        <translation>Sends the .GRF files to the printer</translation>
    </message>
    <message>
        <source>&amp;Porta</source>
        <translation>&amp;Port</translation>
    </message>
    <message>
        <source>Porta Impressora</source>
        <translation>Printer Port</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Código Pacote</source>
        <translation>Package Code</translation>
    </message>
    <message>
        <source>Descrição Pacote</source>
        <translation>Package Description</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Deselect All</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invert Selection</translation>
    </message>
    <message>
        <source>Pacotes</source>
        <translation>Packages</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Layouts Utilizados</source>
        <translation>Layouts Used</translation>
    </message>
    <message>
        <source>A porta de impressão não foi selecionada!</source>
        <translation>The print port has not been selected!</translation>
    </message>
    <message>
        <source>É Necessário selecionar ao menos um pacote com arquivo!</source>
        <translation>At least one package with a file must be selected!</translation>
    </message>
</context>
<context>
    <name>desossa::labels::TF_ImpressaoEtiquetaInternaGRF_Enviar</name>
    <message>
        <source>Selecionar Arquivos</source>
        <translation>Select Files</translation>
    </message>
    <message>
        <source>&amp;Enviar</source>
        <translation>&amp;Send</translation>
    </message>
    <message>
        <source>Envia .GRF para a Impressora</source>
        <translation>Sends the .GRF files to the printer</translation>
    </message>
    <message>
        <source>Arquivo GRF</source>
        <translation>GRF File</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Pacote</source>
        <translation>Package</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>É Necessário selecionar ao menos um arquivo!</source>
        <translation>At least one file must be selected!</translation>
    </message>
    <message>
        <source>Falhou</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>Porta inválida! (%1)</source>
        <translation>Invalid port! (%1)</translation>
    </message>
    <message>
        <source>FALHA: Acesso Negado. Arquivo %1</source>
        <translation>FAILURE: Access denied. File %1</translation>
    </message>
    <message>
        <source>SUCESSO: Arquivo %1 OK!</source>
        <translation>SUCCESS: File %1 OK!</translation>
    </message>
    <message>
        <source>Enviado com sucesso!</source>
        <translation>Sent successfully!</translation>
    </message>
    <message>
        <source>FALHA: %1. Arquivo %2</source>
        <translation>FAILURE: %1. File %2</translation>
    </message>
    <message>
        <source>Procedimento de Envio concluído com falhas, verifique e tente novamente!</source>
        <translation>Sending finished with failures, please check and try again!</translation>
    </message>
    <message>
        <source>Procedimento de Envio concluído!</source>
        <translation>Sending finished!</translation>
    </message>
</context>
<context>
    <name>desossa::labels::TF_PesagemQuarteioImpressora</name>
    <message>
        <source>Impressora</source>
        <translation>Printer</translation>
    </message>
    <message>
        <source>Porta Impressora</source>
        <translation>Printer Port</translation>
    </message>
</context>
<context>
    <name>desossa::labels::TF_PortaImpressao</name>
    <message>
        <source>Porta Impressão</source>
        <translation>Print Port</translation>
    </message>
    <message>
        <source>Porta</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Confirma a Porta de Impressão</source>
        <translation>Confirms the print port</translation>
    </message>
    <message>
        <source>A porta de impressão não foi selecionada!</source>
        <translation>The print port has not been selected!</translation>
    </message>
</context>
<context>
    <name>desossa::labels::TGeraEtiquetaTesteira</name>
    <message>
        <source>Verifique a existência do Layout Informado(%1)!</source>
        <translation>Check that the given layout (%1) exists!</translation>
    </message>
    <message>
        <source>O Layout Informado(%1) encontra-se inativo! Por favor, verifique!</source>
        <translation>The given layout (%1) is inactive! Please check!</translation>
    </message>
    <message>
        <source>Etiqueta não impressa, faça a pesagem novamente.Layout (%1) ! Parametros: %2Total parametros: %3</source>
        <translation>Label not printed, weigh again. Layout (%1)! Parameters: %2Total parameters: %3</translation>
    </message>
    <message>
        <source>Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !<byte value="xd"/>%1 - %2!<byte value="xd"/><byte value="xd"/>%3</source>
        <translation>Error printing the label. Check the print layout!<byte value="xd"/>%1 - %2!<byte value="xd"/><byte value="xd"/>%3</translation>
    </message>
</context>
<context>
    <name>desossa::labels::Transporte</name>
    <message>
        <source>Problemas ao abrir conexão com a porta %1 da impressora !</source>
        <translation>Problems opening the connection to printer port %1!</translation>
    </message>
    <message>
        <source>Problemas ao acessar o arquivo de impressão &quot;%1&quot;!</source>
        <translation>Problems accessing the print file &quot;%1&quot;!</translation>
    </message>
    <message>
        <source>Problemas ao ler o arquivo de impressão &quot;%1&quot;!</source>
        <translation>Problems reading the print file &quot;%1&quot;!</translation>
    </message>
    <message>
        <source>Problemas ao abrir a porta %1 da impressora !</source>
        <translation>Problems opening printer port %1!</translation>
    </message>
    <message>
        <source>Problemas ao enviar dados para a impressora !</source>
        <translation>Problems sending data to the printer!</translation>
    </message>
    <message>
        <source>Problemas ao fechar a conexão com a impressora !</source>
        <translation>Problems closing the connection to the printer!</translation>
    </message>
    <message>
        <source>Nenhuma impressora do spooler tem &quot;%1&quot; no nome e não há impressora padrão! Etiqueta não impressa.</source>
        <translation>No spooler printer has &quot;%1&quot; in its name and there is no default printer! Label not printed.</translation>
    </message>
    <message>
        <source>A impressora %1 do spooler recusou a etiqueta: %2</source>
        <translation>Spooler printer %1 rejected the label: %2</translation>
    </message>
</context>
<context>
    <name>desossa::returns::Retorno</name>
    <message>
        <source>Etiqueta inválida, ou não Efetuada a Entrada na Desossa!</source>
        <translation>Invalid label, or no deboning entry made!</translation>
    </message>
    <message>
        <source>Atenção! </source>
        <translation>Attention! </translation>
    </message>
    <message>
        <source>A Ordem de Produção </source>
        <translation>Production order </translation>
    </message>
    <message>
        <source> Linha: </source>
        <translation> Line: </translation>
    </message>
    <message>
        <source> Data: </source>
        <translation> Date: </translation>
    </message>
    <message>
        <source> , não esta ativa no Controle de Produção!</source>
        <translation> , is not active in Production Control!</translation>
    </message>
    <message>
        <source>Não foi encontrada a Ordem de Produção para a Etiqueta Lida!</source>
        <translation>The production order for the scanned label was not found!</translation>
    </message>
    <message>
        <source>Valor Tara (</source>
        <translation>Tare value (</translation>
    </message>
    <message>
        <source>) não pode ser menor que zero!</source>
        <translation>) cannot be less than zero!</translation>
    </message>
    <message>
        <source>É necessário informar o Código de Barras!</source>
        <translation>The barcode must be entered!</translation>
    </message>
    <message>
        <source>É necessário informar o Código do Produto!</source>
        <translation>The product code must be entered!</translation>
    </message>
    <message>
        <source>Peso Zerado(0)!</source>
        <translation>Zero Weight(0)!</translation>
    </message>
    <message>
        <source>Peso Inválido!!</source>
        <translation>Invalid Weight!!</translation>
    </message>
    <message>
        <source>Atenção! O Peso da Etiqueta Lida: </source>
        <translation>Attention! The weight of the scanned label: </translation>
    </message>
    <message>
        <source> é Menor que o Peso de Retorno: </source>
        <translation> is less than the return weight: </translation>
    </message>
    <message>
        <source>Número de Etiqueta inexistente ou não foi lida na Conferência de Abate !</source>
        <translation>Label number does not exist or was not scanned in the Slaughter Check!</translation>
    </message>
    <message>
        <source>Operação não permitida! Esta Etiqueta já foi baixada no estoque!</source>
        <translation>Operation not allowed! This label has already been written off from stock!</translation>
    </message>
    <message>
        <source>Operação não permitida! Esta Etiqueta foi Cancelada ou Utilizada na Entada Desossa!</source>
        <translation>Operation not allowed! This label was cancelled or used in the deboning entry!</translation>
    </message>
</context>
<context>
    <name>desossa::station::Confirmacao</name>
    <message>
        <source>Peso inválido! Cada peça precisa pesar pelo menos 0,001 kg.</source>
        <translation>Invalid weight! Each piece must weigh at least 0.001 kg.</translation>
    </message>
</context>
<context>
    <name>desossa::station::Selecao</name>
    <message>
        <source>&apos;%1&apos; não é um valor numérico válido.</source>
        <translation>&apos;%1&apos; is not a valid numeric value.</translation>
    </message>
    <message>
        <source>O Produto %1 não está cadastrado como Matéria-Prima na OP %2! Verifique!</source>
        <translation>Product %1 is not registered as raw material in production order %2! Please check!</translation>
    </message>
    <message>
        <source>Este Produto não está cadastrado como Matéria-Prima na OP %1! Verifique!</source>
        <translation>This product is not registered as raw material in production order %1! Please check!</translation>
    </message>
    <message>
        <source>Este Produto não pertence à Família %1 ou não é o produto selecionado na Ordem de Produção!</source>
        <translation>This product does not belong to family %1 or is not the product selected in the production order!</translation>
    </message>
    <message>
        <source>O Produto %1 não pertence à Família %2</source>
        <translation>Product %1 does not belong to family %2</translation>
    </message>
    <message>
        <source>Este Lote não pertence à Família %1!</source>
        <translation>This lot does not belong to family %1!</translation>
    </message>
    <message>
        <source>Atenção! É necessário informar o produto. </source>
        <translation>Attention! The product must be entered. </translation>
    </message>
</context>
<context>
    <name>desossa::station::Taras</name>
    <message>
        <source>Valor da tara carretilha não pode ser menor que zero!</source>
        <translation>The trolley tare value cannot be less than zero!</translation>
    </message>
    <message>
        <source>Valor da tara gancheira não pode ser menor que zero!</source>
        <translation>The hook rack tare value cannot be less than zero!</translation>
    </message>
    <message>
        <source>Está iniciado a leitura de Etiquetas da Rastreabilidade!
Termine esse processo para poder alterar a gancheira!</source>
        <translation>Traceability label scanning has started!
Finish that process to be able to change the hook rack!</translation>
    </message>
    <message>
        <source>É Necessário informar o produto!</source>
        <translation>The product must be entered!</translation>
    </message>
    <message>
        <source>Produto não possui tara balancim cadastrada!</source>
        <translation>The product has no gambrel tare registered!</translation>
    </message>
    <message>
        <source>Existem %1 Etiquetas da Rastreabilidade lidas!
A quantidade mínima deve ser %1!</source>
        <translation>%1 traceability labels have been scanned!
The minimum quantity must be %1!</translation>
    </message>
    <message>
        <source>A tara da Gancheira foi fixada nos parâmetros com o valor atual de acordo com o produto informado!</source>
        <translation>The hook rack tare was fixed in the parameters with the current value for the product entered!</translation>
    </message>
    <message>
        <source>A tara da Gancheira foi fixada nos parâmetros com o valor atual!</source>
        <translation>The hook rack tare was fixed in the parameters with the current value!</translation>
    </message>
    <message>
        <source>A tara da Carretilha foi fixada nos parâmetros com o valor atual!</source>
        <translation>The trolley tare was fixed in the parameters with the current value!</translation>
    </message>
</context>
<context>
    <name>desossa::station::abertura</name>
    <message>
        <source>Terminal: </source>
        <translation>Terminal: </translation>
    </message>
    <message>
        <source>. É necessário configurar a porta da Balança em Parâmetros de Produção!!</source>
        <translation>. The scale port must be set up in Production Parameters!!</translation>
    </message>
    <message>
        <source>. É necessário configurar o IP da Balança em Parâmetros de Produção!!</source>
        <translation>. The scale IP must be set up in Production Parameters!!</translation>
    </message>
    <message>
        <source>. É necessário configurar a porta do Leitor em Parâmetros de Produção!!</source>
        <translation>. The reader port must be set up in Production Parameters!!</translation>
    </message>
</context>
<context>
    <name>desossa::station::confirmacao</name>
    <message>
        <source>Produto não permitido!</source>
        <translation>Product not allowed!</translation>
    </message>
    <message>
        <source>O lote de matéria prima %1 da Ordem de Produção %2 está relacionado à recepção [%3] e este produto não foi recepcionado!</source>
        <translation>Raw material lot %1 of production order %2 is linked to receiving [%3] and this product was not received!</translation>
    </message>
    <message>
        <source>É Necessário abrir a pesagem! </source>
        <translation>The weighing must be opened! </translation>
    </message>
    <message>
        <source>Operação não Permitida! Ordem de Produção já conclúida! </source>
        <translation>Operation not allowed! Production order already completed! </translation>
    </message>
    <message>
        <source>Operação não Permitida! Realize a leitura da etiqueta antes de realizar a pesagem! </source>
        <translation>Operation not allowed! Scan the label before weighing! </translation>
    </message>
    <message>
        <source>É necessário informar o codigo de barras de rastreabilidade para a forma entrada Leitor/Balança!</source>
        <translation>The traceability barcode must be entered for the Reader/Scale entry mode!</translation>
    </message>
    <message>
        <source>É necessário informar a forma entrada Leitor/Balança para ler uma etiqueta de terceiro com produto composto!</source>
        <translation>The Reader/Scale entry mode must be selected to scan a third-party label with a compound product!</translation>
    </message>
    <message>
        <source>É necessário informar o produto!</source>
        <translation>The product must be entered!</translation>
    </message>
    <message>
        <source>Informe a &quot;Forma de Entrada&quot; para continuar !</source>
        <translation>Enter the &quot;Entry Mode&quot; to continue!</translation>
    </message>
    <message>
        <source>Data de Abate lido(%1) diferente da Matéria-Prima Informada na OP!</source>
        <translation>Slaughter Date read(%1) differs from the Raw Material given in the P.O.!</translation>
    </message>
    <message>
        <source>O produto %1 - %2</source>
        <translation>The product %1 - %2</translation>
    </message>
    <message>
        <source> não pertence a família do Traseiro!. Verifique nos Parâmetros de Rendimento!!</source>
        <translation> does not belong to the Hindquarter family!. Check the Yield Parameters!!</translation>
    </message>
    <message>
        <source> não pertence a família da PA!. Verifique nos Parâmetros de Rendimento!!</source>
        <translation> does not belong to the Flank (PA) family!. Check the Yield Parameters!!</translation>
    </message>
    <message>
        <source> não pertence a família do Dianteiro!. Verifique nos Parâmetros de Rendimento!!</source>
        <translation> does not belong to the Forequarter family!. Check the Yield Parameters!!</translation>
    </message>
    <message>
        <source>Produto não permitido porque não pertence à Família %1!</source>
        <translation>Product not allowed because it does not belong to Family %1!</translation>
    </message>
    <message>
        <source> abaixo do peso mínimo </source>
        <translation> below the minimum weight </translation>
    </message>
    <message>
        <source> acima do peso máximo </source>
        <translation> above the maximum weight </translation>
    </message>
    <message>
        <source>Peso Inválido !!! </source>
        <translation>Invalid Weight !!! </translation>
    </message>
    <message>
        <source>A pesagem não foi gravada: a etiqueta impressa não vale e deve ser descartada!</source>
        <translation>The weighing was not recorded: the printed label is void and must be discarded!</translation>
    </message>
</context>
<context>
    <name>desossa::station::confirmacao::Gravacao</name>
    <message>
        <source>É necessário informar o Lote!!!</source>
        <translation>The Lot must be given!!!</translation>
    </message>
    <message>
        <source>Lote Inexistente ou não permitido para o usuário ou Espécie de Gado. Checar Cadastro de Lote!!!</source>
        <translation>Lot does not exist or is not allowed for the user or Cattle Species. Check the Lot Register!!!</translation>
    </message>
    <message>
        <source>Operação não Permitida! Quantidade de peças esgotada! </source>
        <translation>Operation not Allowed! Piece quantity exhausted! </translation>
    </message>
    <message>
        <source>Peso inválido! Cada peça precisa pesar pelo menos 0,001 kg.</source>
        <translation>Invalid weight! Each piece must weigh at least 0.001 kg.</translation>
    </message>
    <message>
        <source>Não foi possível saber se a pesagem foi gravada. Confira as pesagens antes de usar a etiqueta impressa!</source>
        <translation>It could not be determined whether the weighing was recorded. Check the weighings before using the printed label!</translation>
    </message>
    <message>
        <source>Problemas ao confirmar processo. Processo cancelado!</source>
        <translation>Problems confirming the process. Process cancelled!</translation>
    </message>
    <message>
        <source>Valor da tara gancheira não pode ser menor que zero!</source>
        <translation>The hook rack tare value cannot be less than zero!</translation>
    </message>
    <message>
        <source>Valor da tara carretilha não pode ser menor que zero!</source>
        <translation>The trolley tare value cannot be less than zero!</translation>
    </message>
    <message>
        <source>Lote Informado não permitido para o usuário ou Espécie de Gado código %1. Checar Cadastro de permissões do Lote e Espécies de Gado!!!</source>
        <translation>The given Lot is not allowed for the user or Cattle Species code %1. Check the Lot and Cattle Species permissions!!!</translation>
    </message>
    <message>
        <source>Esta etiqueta ja foi expedida no sistema!!</source>
        <translation>This label has already been shipped in the system!!</translation>
    </message>
</context>
<context>
    <name>desossa::station::quarteio</name>
    <message>
        <source>Valor da tara do produto não pode ser menor que zero! Verifique no cadastro do produto as embalagens cadastradas, embalagem individual e coletiva!</source>
        <translation>The product&apos;s tare cannot be less than zero! Check the product&apos;s packages in its register, individual and collective package!</translation>
    </message>
</context>
</TS>
