<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>ConfirmacaoPallet</name>
    <message>
        <source>Valor da tara gancheira não pode ser menor que zero!</source>
        <translation>¡El valor de la tara de la percha no puede ser menor que cero!</translation>
    </message>
    <message>
        <source>Valor da tara carretilha não pode ser menor que zero!</source>
        <translation>¡El valor de la tara de la roldana no puede ser menor que cero!</translation>
    </message>
    <message>
        <source>O Peso deve ser maior que zero!</source>
        <translation>¡El Peso debe ser mayor que cero!</translation>
    </message>
    <message>
        <source>O Peso da Etiqueta informada é menor do que o peso informadado na pesagem!</source>
        <translation>¡El Peso de la Etiqueta informada es menor que el peso informado en el pesaje!</translation>
    </message>
    <message>
        <source>Falha na geração da nova pesagem!</source>
        <translation>¡Falla en la generación del nuevo pesaje!</translation>
    </message>
</context>
<context>
    <name>Estacao</name>
    <message>
        <source>Leitura recusada! A estação estava ocupada com outra operação. Leia novamente: </source>
        <translation>¡Lectura rechazada! La estación estaba ocupada con otra operación. Lea nuevamente: </translation>
    </message>
</context>
<context>
    <name>Estorno</name>
    <message>
        <source>Etiqueta não Encontrada !</source>
        <translation>¡Etiqueta no Encontrada!</translation>
    </message>
    <message>
        <source>Esta etiqueta está na gancheira </source>
        <translation>Esta etiqueta está en la percha </translation>
    </message>
    <message>
        <source>. Serão estornadas todas as etiquetas desta gancheira.</source>
        <translation>. Se anularán todas las etiquetas de esta percha.</translation>
    </message>
    <message>
        <source>Deseja continuar?</source>
        <translation>¿Desea continuar?</translation>
    </message>
    <message>
        <source>Deseja estornar a ultima pesagem?</source>
        <translation>¿Desea anular el último pesaje?</translation>
    </message>
    <message>
        <source>Código de barra inválido !</source>
        <translation>¡Código de barras inválido!</translation>
    </message>
    <message>
        <source>A Etiqueta lida pertence à Gancheira </source>
        <translation>La Etiqueta leída pertenece a la Percha </translation>
    </message>
    <message>
        <source>Para estornar informe a etiqueta da Gancheira!</source>
        <translation>¡Para anular informe la etiqueta de la Percha!</translation>
    </message>
    <message>
        <source>Etiqueta de Gancheira não encontrada nessa Pesagem !</source>
        <translation>¡Etiqueta de Percha no encontrada en este Pesaje!</translation>
    </message>
</context>
<context>
    <name>EtiquetasRastreadas</name>
    <message>
        <source>Foram lidas </source>
        <translation>Se leyeron </translation>
    </message>
    <message>
        <source> etiquetas. Porém foi informado </source>
        <translation> etiquetas. Sin embargo, se indicaron </translation>
    </message>
    <message>
        <source> peças na gancheira!</source>
        <translation> piezas en la percha!</translation>
    </message>
    <message>
        <source>Cancele a operação ou complete a leitura!</source>
        <translation>¡Cancele la operación o complete la lectura!</translation>
    </message>
    <message>
        <source>Você deve confirmar no botão &quot;OK&quot; ou cancelar o processo no botão &quot;Cancela&quot; para sair desse tela!</source>
        <translation>¡Debe confirmar con el botón &quot;Aceptar&quot; o cancelar el proceso con el botón &quot;Cancelar&quot; para salir de esta pantalla!</translation>
    </message>
    <message>
        <source>Já foram lidas todas as </source>
        <translation>Ya se leyeron todas las </translation>
    </message>
    <message>
        <source> etiquetas informadas na Gancheira!</source>
        <translation> etiquetas indicadas en la percha!</translation>
    </message>
    <message>
        <source>Pese o Produto ou aumente a quantidade de Peças da Gancheira.</source>
        <translation>Pese el producto o aumente la cantidad de piezas de la percha.</translation>
    </message>
</context>
<context>
    <name>LeituraCodigo</name>
    <message>
        <source>Código de Barras Inválido!</source>
        <translation>¡Código de barras no válido!</translation>
    </message>
    <message>
        <source>Operação não permitida! Produto não configurado para utilizar movimentação da produção com Etiqueta!</source>
        <translation>¡Operación no permitida! ¡Producto no configurado para usar movimientos de producción con etiqueta!</translation>
    </message>
    <message>
        <source>Operação não permitida! Esta etiqueta é de origem &quot;Devolução&quot; e a mesma encontra-se em aberto! É necessário concluir a Devolução para efetuar a saida desta etiqueta!</source>
        <translation>¡Operación no permitida! ¡Esta etiqueta es de origen &quot;Devolución&quot; y esta se encuentra abierta! ¡Es necesario concluir la devolución para dar salida a esta etiqueta!</translation>
    </message>
    <message>
        <source>Operação não permitida! Etiqueta lida não possui o Rastreio informado !</source>
        <translation>¡Operación no permitida! ¡La etiqueta leída no tiene el rastreo indicado!</translation>
    </message>
    <message>
        <source>Operação não permitida! Rastreio da Ordem de Produção esta divergente do rastreio da etiqueta Lida ( </source>
        <translation>¡Operación no permitida! El rastreo de la orden de producción no coincide con el rastreo de la etiqueta leída ( </translation>
    </message>
    <message>
        <source> ) !</source>
        <translation> ) !</translation>
    </message>
    <message>
        <source>Etiqueta não localizada no estoque!</source>
        <translation>¡Etiqueta no encontrada en el stock!</translation>
    </message>
    <message>
        <source>Leitura de Etiqueta desativada na Ordem de Produção (</source>
        <translation>Lectura de etiqueta desactivada en la orden de producción (</translation>
    </message>
    <message>
        <source>) para esta Matéria-Prima!</source>
        <translation>) para esta materia prima!</translation>
    </message>
    <message>
        <source>Não é possível abrir Pesagem! Lote de Matéria-Prima já encerrado! </source>
        <translation>¡No es posible abrir el pesaje! ¡Lote de materia prima ya cerrado! </translation>
    </message>
    <message>
        <source>É Necessário informar a Forma de Entrada Leitor para a leitura de Etiqueta de Gancheira! </source>
        <translation>¡Es necesario indicar la forma de entrada Lector para leer la etiqueta de percha! </translation>
    </message>
    <message>
        <source>É Necessário informar a Forma de Entrada Leitor e Balança para a leitura de Produtos Agrupados por Lote! </source>
        <translation>¡Es necesario indicar la forma de entrada Lector y báscula para leer productos agrupados por lote! </translation>
    </message>
    <message>
        <source>A Etiqueta de Gancheira não Encontrada no Sistema! </source>
        <translation>¡Etiqueta de percha no encontrada en el sistema! </translation>
    </message>
    <message>
        <source>Etiqueta da Gancheira já foi desmontada em </source>
        <translation>La etiqueta de la percha ya fue desmontada el </translation>
    </message>
    <message>
        <source> pelo usuário </source>
        <translation> por el usuario </translation>
    </message>
    <message>
        <source>! </source>
        <translation>! </translation>
    </message>
    <message>
        <source>Etiqueta não pertence ao produto selecionado! Etiqueta do produto </source>
        <translation>¡La etiqueta no pertenece al producto seleccionado! Etiqueta del producto </translation>
    </message>
    <message>
        <source> - </source>
        <translation> - </translation>
    </message>
    <message>
        <source>Operação não Permitida! Etiqueta se Encontra no Almoxarifado Devolução: &quot;</source>
        <translation>¡Operación no permitida! La etiqueta se encuentra en el almacén de devolución: &quot;</translation>
    </message>
    <message>
        <source>&quot;.</source>
        <translation>&quot;.</translation>
    </message>
    <message>
        <source> É Necessário Finalizar o Controle de Qualidade para Transferir esta Etiqueta para o Almoxarifado de Produção!</source>
        <translation> ¡Es necesario finalizar el Control de Calidad para transferir esta etiqueta al almacén de producción!</translation>
    </message>
    <message>
        <source>Código de Barras com Banda (</source>
        <translation>¡Código de barras con banda (</translation>
    </message>
    <message>
        <source>) Inválida!</source>
        <translation>) no válida!</translation>
    </message>
    <message>
        <source>Etiqueta Inválida!</source>
        <translation>¡Etiqueta no válida!</translation>
    </message>
    <message>
        <source>Registro Abate(</source>
        <translation>Registro sacrificio(</translation>
    </message>
    <message>
        <source>) Inválido!</source>
        <translation>) no válido!</translation>
    </message>
    <message>
        <source>Nenhuma Procêdencia permitida para essa Ordem de Produção! Por favor, verifique.</source>
        <translation>¡Ninguna procedencia permitida para esta orden de producción! Por favor, verifíquelo.</translation>
    </message>
    <message>
        <source>Não é possível fazer a Entrada dessa MP, a procedência da mesma é &quot;</source>
        <translation>No es posible dar entrada a esta MP, su procedencia es &quot;</translation>
    </message>
    <message>
        <source>&quot; e não está permitida para esta Ordem de Produção! </source>
        <translation>&quot; y no está permitida para esta orden de producción! </translation>
    </message>
    <message>
        <source>Procedências permitidas: (</source>
        <translation>Procedencias permitidas: (</translation>
    </message>
    <message>
        <source>)!</source>
        <translation>)!</translation>
    </message>
    <message>
        <source>Não é possível iniciar/estornar a pesagem! </source>
        <translation>¡No es posible iniciar/anular el pesaje! </translation>
    </message>
    <message>
        <source>Não existe Ordem de Produção Tendal ativa  para a empresa </source>
        <translation>No existe orden de producción de tendal activa  para la empresa </translation>
    </message>
    <message>
        <source> !</source>
        <translation> !</translation>
    </message>
    <message>
        <source>Data de Abate lido(</source>
        <translation>Fecha de sacrificio leída(</translation>
    </message>
    <message>
        <source>) diferente da Matéria-Prima Informada na OP!</source>
        <translation>) distinta de la materia prima indicada en la OP!</translation>
    </message>
    <message>
        <source>O Lote (</source>
        <translation>El lote (</translation>
    </message>
    <message>
        <source>) Sequência ( </source>
        <translation>) Secuencia ( </translation>
    </message>
    <message>
        <source> ) deste Produto não está cadastrado na Matéria-Prima da OP </source>
        <translation> ) de este producto no está registrado en la materia prima de la OP </translation>
    </message>
    <message>
        <source>! Verifique!</source>
        <translation>! ¡Verifique!</translation>
    </message>
    <message>
        <source>Operação não Permitida! Existem mais de uma OP Ativa para a Matéria-Prima </source>
        <translation>¡Operación no permitida! Hay más de una OP activa para la materia prima </translation>
    </message>
</context>
<context>
    <name>Pallet</name>
    <message>
        <source>Problemas ao confirmar processo. Processo cancelado!</source>
        <translation>Problemas al confirmar el proceso. ¡Proceso cancelado!</translation>
    </message>
    <message>
        <source>Pallet não Encontrado!</source>
        <translation>¡Pallet no Encontrado!</translation>
    </message>
    <message>
        <source>É Necessário informar a Forma de Entrada Leitor para a leitura de Pallet! </source>
        <translation>¡Es Necesario informar la Forma de Entrada Lector para la lectura de Pallet! </translation>
    </message>
    <message>
        <source>É Necessário Informar Ignorar Pesagem na Matéria-Prima da O.P, para a leitura de Pallet! </source>
        <translation>¡Es Necesario Informar Ignorar Pesaje en la Materia Prima de la O.P. para la lectura de Pallet! </translation>
    </message>
    <message>
        <source>O(s) Produto(s) </source>
        <translation>El(los) Producto(s) </translation>
    </message>
    <message>
        <source> não pertence à Família </source>
        <translation> no pertenece a la Familia </translation>
    </message>
    <message>
        <source>Não foi encontrado o Pallet </source>
        <translation>No se encontró el Pallet </translation>
    </message>
    <message>
        <source>, verifique se o mesmo foi desmontado!</source>
        <translation>, ¡verifique si fue desarmado!</translation>
    </message>
    <message>
        <source>Não Existe(m) mais Etiqueta(s) para ser(em) lida(s) nesta O.P. Por favor verifique!</source>
        <translation>No hay más Etiqueta(s) para leer en esta O.P. ¡Por favor verifique!</translation>
    </message>
</context>
<context>
    <name>QuadroTotais</name>
    <message>
        <source>O.P.</source>
        <translation>O.P.</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Producto</translation>
    </message>
    <message>
        <source>Dia</source>
        <translation>Día</translation>
    </message>
    <message>
        <source>Registrado</source>
        <translation>Registrado</translation>
    </message>
    <message>
        <source>Restante</source>
        <translation>Restante</translation>
    </message>
</context>
<context>
    <name>TCF_PesagemDesossaDetalhe</name>
    <message>
        <source>&amp;Leitor</source>
        <translation>&amp;Lector</translation>
    </message>
    <message>
        <source>Configuração do leitor serial</source>
        <translation>Configuración del lector serie</translation>
    </message>
    <message>
        <source>&amp;Impressora</source>
        <translation>&amp;Impresora</translation>
    </message>
    <message>
        <source>Impressora das etiquetas</source>
        <translation>Impresora de etiquetas</translation>
    </message>
    <message>
        <source>&amp;Retornar Matéria-Prima</source>
        <translation>De&amp;volver materia prima</translation>
    </message>
    <message>
        <source>&amp;Carregar GRF</source>
        <translation>Cargar &amp;GRF</translation>
    </message>
    <message>
        <source>Terminal</source>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>Ordem Produção</source>
        <translation>Orden de producción</translation>
    </message>
    <message>
        <source>O. P.</source>
        <translation>O. P.</translation>
    </message>
    <message>
        <source>Forma Entrada</source>
        <translation>Forma de entrada</translation>
    </message>
    <message>
        <source>Balança</source>
        <translation>Báscula</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Leitor</source>
        <translation>Lector</translation>
    </message>
    <message>
        <source>Leitor e Balança</source>
        <translation>Lector y báscula</translation>
    </message>
    <message>
        <source>Produto &lt;Ctrl+F3&gt;</source>
        <translation>Producto &lt;Ctrl+F3&gt;</translation>
    </message>
    <message>
        <source>Lote&lt;Ctrl+F2&gt;</source>
        <translation>Lote&lt;Ctrl+F2&gt;</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Especie</translation>
    </message>
    <message>
        <source>Tipificação</source>
        <translation>Tipificación</translation>
    </message>
    <message>
        <source>Qualidade</source>
        <translation>Calidad</translation>
    </message>
    <message>
        <source>Endereçamento</source>
        <translation>Ubicación</translation>
    </message>
    <message>
        <source>Peça</source>
        <translation>Pieza</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Peso</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Cantidad</translation>
    </message>
    <message>
        <source>&amp;Pesagem Automática</source>
        <translation>Pesaje a&amp;utomático</translation>
    </message>
    <message>
        <source>Pesagem Manual</source>
        <translation>Pesaje manual</translation>
    </message>
    <message>
        <source>F12 - Manual </source>
        <translation>F12 - Manual </translation>
    </message>
    <message>
        <source>OP/RP</source>
        <translation>OP/RP</translation>
    </message>
    <message>
        <source>Etiqueta</source>
        <translation>Etiqueta</translation>
    </message>
    <message>
        <source>Bruto</source>
        <translation>Bruto</translation>
    </message>
    <message>
        <source>Tara</source>
        <translation>Tara</translation>
    </message>
    <message>
        <source>Líquido</source>
        <translation>Neto</translation>
    </message>
    <message>
        <source>Aguardando Pesagem ...</source>
        <translation>Esperando pesaje ...</translation>
    </message>
    <message>
        <source>Peso Confirmado!</source>
        <translation>¡Peso confirmado!</translation>
    </message>
    <message>
        <source>Tara Carretilha</source>
        <translation>Tara roldana</translation>
    </message>
    <message>
        <source>Gancheira</source>
        <translation>Percha</translation>
    </message>
    <message>
        <source>Tara Gancheira</source>
        <translation>Tara percha</translation>
    </message>
    <message>
        <source>Balancim</source>
        <translation>Balancín</translation>
    </message>
    <message>
        <source>Recipiente</source>
        <translation>Recipiente</translation>
    </message>
    <message>
        <source>Varas</source>
        <translation>Varas</translation>
    </message>
    <message>
        <source>Vara</source>
        <translation>Vara</translation>
    </message>
    <message>
        <source>Total Tara</source>
        <translation>Total tara</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Producto</translation>
    </message>
    <message>
        <source>Número</source>
        <translation>Número</translation>
    </message>
    <message>
        <source>Lote</source>
        <translation>Lote</translation>
    </message>
    <message>
        <source>Entrada</source>
        <translation>Entrada</translation>
    </message>
    <message>
        <source>Etiqueta Rastreabilidade</source>
        <translation>Etiqueta de trazabilidad</translation>
    </message>
    <message>
        <source>F1-&amp;Abrir</source>
        <translation>F1-&amp;Abrir</translation>
    </message>
    <message>
        <source>Inicia Leitura de Pesos da Balança</source>
        <translation>Inicia la lectura de pesos de la báscula</translation>
    </message>
    <message>
        <source>F2-P&amp;roduto</source>
        <translation>F2-P&amp;roducto</translation>
    </message>
    <message>
        <source>Seleciona Produto</source>
        <translation>Selecciona producto</translation>
    </message>
    <message>
        <source>F3-&amp;Espécie</source>
        <translation>F3-&amp;Especie</translation>
    </message>
    <message>
        <source>Seleciona Espécie</source>
        <translation>Selecciona especie</translation>
    </message>
    <message>
        <source>F4-&amp;Tipif.</source>
        <translation>F4-Tipi&amp;f.</translation>
    </message>
    <message>
        <source>Seleciona Tipificação</source>
        <translation>Selecciona tipificación</translation>
    </message>
    <message>
        <source>F5 - &amp;Confirma</source>
        <translation>F5 - &amp;Confirmar</translation>
    </message>
    <message>
        <source>F6-&amp;Qual.</source>
        <translation>F6-Cali&amp;d.</translation>
    </message>
    <message>
        <source>Seleciona Qualidade</source>
        <translation>Selecciona calidad</translation>
    </message>
    <message>
        <source>F7-Pe&amp;so</source>
        <translation>F7-Pe&amp;so</translation>
    </message>
    <message>
        <source>Seleciona Peso</source>
        <translation>Selecciona peso</translation>
    </message>
    <message>
        <source>F8-&amp;Gancheira</source>
        <translation>F8-&amp;Percha</translation>
    </message>
    <message>
        <source>F9-&amp;Tara</source>
        <translation>F9-&amp;Tara</translation>
    </message>
    <message>
        <source>Modifica Tara</source>
        <translation>Modifica la tara</translation>
    </message>
    <message>
        <source>F10-&amp;Ultima</source>
        <translation>F10-Últi&amp;ma</translation>
    </message>
    <message>
        <source>Estorna última Pesagem</source>
        <translation>Anula el último pesaje</translation>
    </message>
    <message>
        <source>Alt+F10-Et&amp;iq.</source>
        <translation>Alt+F10-Eti&amp;q.</translation>
    </message>
    <message>
        <source>Estornar Etiqueta Lida</source>
        <translation>Anular etiqueta leída</translation>
    </message>
    <message>
        <source>F11-&amp;Lote</source>
        <translation>F11-L&amp;ote</translation>
    </message>
    <message>
        <source>Altera o Lote</source>
        <translation>Cambia el lote</translation>
    </message>
    <message>
        <source>Alt+F12-Parar</source>
        <translation>Alt+F12-Parar</translation>
    </message>
    <message>
        <source>Parar Produção</source>
        <translation>Parar producción</translation>
    </message>
</context>
<context>
    <name>TF_ControleParadaProducao</name>
    <message>
        <source>Controle Parada Produção</source>
        <translation>Control de paradas de producción</translation>
    </message>
    <message>
        <source>&amp;Voltar</source>
        <translation>&amp;Volver</translation>
    </message>
    <message>
        <source>&amp;Logoff</source>
        <translation>&amp;Cerrar sesión</translation>
    </message>
    <message>
        <source>Logoff na aplicação</source>
        <translation>Cerrar la sesión en la aplicación</translation>
    </message>
    <message>
        <source>Estação de Trabalho Parada</source>
        <translation>Puesto de trabajo parado</translation>
    </message>
    <message>
        <source>Parado desde</source>
        <translation>Parado desde</translation>
    </message>
    <message>
        <source>Linha de Produção</source>
        <translation>Línea de producción</translation>
    </message>
    <message>
        <source>Estação de Trabalho</source>
        <translation>Puesto de trabajo</translation>
    </message>
    <message>
        <source>Operador</source>
        <translation>Operario</translation>
    </message>
    <message>
        <source>ATENÇÃO! Não existe Ordem de Produção Ativa.</source>
        <translation>¡ATENCIÓN! No existe ninguna orden de producción activa.</translation>
    </message>
    <message>
        <source>Erro na inserção da Parada!</source>
        <translation>¡Error al registrar la parada!</translation>
    </message>
    <message>
        <source>ATENÇÃO! É obrigatório informar o motivo da parada!</source>
        <translation>¡ATENCIÓN! ¡Es obligatorio indicar el motivo de la parada!</translation>
    </message>
    <message>
        <source>Erro ao gravar o motivo da parada!</source>
        <translation>¡Error al guardar el motivo de la parada!</translation>
    </message>
    <message>
        <source>Confirma o Logoff da Aplicação?</source>
        <translation>¿Confirma el cierre de sesión de la aplicación?</translation>
    </message>
</context>
<context>
    <name>TF_LoginLiberacaoPesagemDesossa</name>
    <message>
        <source>Login para Liberação</source>
        <translation>Inicio de sesión para autorización</translation>
    </message>
    <message>
        <source>Digite o nome e a Senha do Usuário</source>
        <translation>Introduzca el nombre y la contraseña del usuario</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>Senha</source>
        <translation>Contraseña</translation>
    </message>
</context>
<context>
    <name>TF_MensagensPesagemDesossa</name>
    <message>
        <source>Mensagem</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>Cancela&amp;r</source>
        <translation>Cancela&amp;r</translation>
    </message>
    <message>
        <source>Fecha a Janela</source>
        <translation>Cierra la ventana</translation>
    </message>
</context>
<context>
    <name>TF_PesagemDesossa</name>
    <message>
        <source>Entrada Produção</source>
        <translation>Entrada de producción</translation>
    </message>
    <message>
        <source>I&amp;niciar</source>
        <translation>I&amp;niciar</translation>
    </message>
    <message>
        <source>Iniciar a pesagem</source>
        <translation>Iniciar el pesaje</translation>
    </message>
    <message>
        <source>&amp;Parar</source>
        <translation>&amp;Parar</translation>
    </message>
    <message>
        <source>Parada de produção</source>
        <translation>Parada de producción</translation>
    </message>
    <message>
        <source>Encerrar Ordem</source>
        <translation>Cerrar orden</translation>
    </message>
    <message>
        <source>Finalizar</source>
        <translation>Finalizar</translation>
    </message>
    <message>
        <source>Processo</source>
        <translation>Proceso</translation>
    </message>
    <message>
        <source>Terminal</source>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>Linha</source>
        <translation>Línea</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Programada</source>
        <translation>Programada</translation>
    </message>
    <message>
        <source>Ativa</source>
        <translation>Activa</translation>
    </message>
    <message>
        <source>Desativada</source>
        <translation>Desactivada</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Cantidad</translation>
    </message>
    <message>
        <source>Descrição OP</source>
        <translation>Descripción OP</translation>
    </message>
    <message>
        <source>Procedência</source>
        <translation>Procedencia</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Producto</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Realizada</source>
        <translation>Realizada</translation>
    </message>
    <message>
        <source>Und.</source>
        <translation>Ud.</translation>
    </message>
    <message>
        <source>Placa</source>
        <translation>Matrícula</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Situación</translation>
    </message>
    <message>
        <source>Data Abate</source>
        <translation>Fecha de sacrificio</translation>
    </message>
    <message>
        <source>O. P.</source>
        <translation>O. P.</translation>
    </message>
    <message>
        <source>Data ordem não pode ser maior que a atual !</source>
        <translation>¡La fecha de la orden no puede ser posterior a la actual!</translation>
    </message>
    <message>
        <source>Nenhum &quot;Local de Produção&quot; cadastrado para o usuário %1.
 Informe o Local de Produção nos Parâmetros para continuar !</source>
        <translation>Ningún &quot;Lugar de producción&quot; registrado para el usuario %1.
 ¡Indique el lugar de producción en los parámetros para continuar!</translation>
    </message>
    <message>
        <source>A estação de pesagem não está disponível neste módulo.</source>
        <translation>La estación de pesaje no está disponible en este módulo.</translation>
    </message>
    <message>
        <source>Operação não permitida! Esta Ordem de Produção não foi iniciada pelo Controle da Produção. </source>
        <translation>¡Operación no permitida! Esta orden de producción no fue iniciada por el Control de Producción. </translation>
    </message>
    <message>
        <source>Deseja desativar a Entrada da Produção da O.P. %1 ? </source>
        <translation>¿Desea desactivar la entrada de producción de la O.P. %1? </translation>
    </message>
    <message>
        <source>Atenção!</source>
        <translation>¡Atención!</translation>
    </message>
    <message>
        <source>A OP %1 pode ter sido alterada por outro programa e não está com a situação correta! Para prosseguir é necessário atualizar a tela.</source>
        <translation>¡La OP %1 puede haber sido modificada por otro programa y no tiene la situación correcta! Para continuar es necesario actualizar la pantalla.</translation>
    </message>
    <message>
        <source>Atenção! A O. P. %1 não esta iniciada. Por favor, verifique!</source>
        <translation>¡Atención! La O. P. %1 no está iniciada. ¡Por favor, verifíquelo!</translation>
    </message>
    <message>
        <source>Ordem Já Encerrada ou Finalizada Automaticamente!</source>
        <translation>¡Orden ya cerrada o finalizada automáticamente!</translation>
    </message>
</context>
<context>
    <name>TF_PesagemDesossaDetalhe</name>
    <message>
        <source>Detalhes Entrada Produção</source>
        <translation>Detalles de entrada de producción</translation>
    </message>
    <message>
        <source>Erro na Rotina de Pesagem Genérica. Erro:</source>
        <translation>Error en la rutina de pesaje genérica. Error:</translation>
    </message>
    <message>
        <source>Etiqueta Rastreabilidade</source>
        <translation>Etiqueta de trazabilidad</translation>
    </message>
    <message>
        <source>Etiqueta Reprocesso</source>
        <translation>Etiqueta de reproceso</translation>
    </message>
    <message>
        <source>F1-E&amp;ncerrar</source>
        <translation>F1-Cerr&amp;ar</translation>
    </message>
    <message>
        <source>Não é possível abrir Pesagem! Lote de Matéria-Prima já encerrado! </source>
        <translation>¡No es posible abrir el pesaje! ¡Lote de materia prima ya cerrado! </translation>
    </message>
    <message>
        <source>Entrada da Desossa - Código de Barras</source>
        <translation>Entrada al deshuese - Código de barras</translation>
    </message>
    <message>
        <source>Código de Barras:</source>
        <translation>Código de barras:</translation>
    </message>
    <message>
        <source>.. Aguarde executando validações</source>
        <translation>.. Espere, ejecutando validaciones</translation>
    </message>
</context>
<context>
    <name>TF_PesagemDesossaDetalheEstorno</name>
    <message>
        <source>Informe o Número da Etiqueta....</source>
        <translation>Informe el Número de la Etiqueta....</translation>
    </message>
    <message>
        <source>&lt;F5&gt; &amp;OK</source>
        <translation>&lt;F5&gt; &amp;Aceptar</translation>
    </message>
    <message>
        <source>&lt;F4&gt; &amp;Cancel</source>
        <translation>&lt;F4&gt; &amp;Cancelar</translation>
    </message>
    <message>
        <source>&lt;F8&gt; Configurar</source>
        <translation>&lt;F8&gt; Configurar</translation>
    </message>
    <message>
        <source>Leitor</source>
        <translation>Lector</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Detalhes da Etiqueta</source>
        <translation>Detalles de la etiqueta</translation>
    </message>
    <message>
        <source>Produto:</source>
        <translation>Producto:</translation>
    </message>
    <message>
        <source>Lote:</source>
        <translation>Lote:</translation>
    </message>
    <message>
        <source>Data de Produção:</source>
        <translation>Fecha de Producción:</translation>
    </message>
    <message>
        <source>Quantidade:</source>
        <translation>Cantidad:</translation>
    </message>
    <message>
        <source>Número de Série:</source>
        <translation>Número de Serie:</translation>
    </message>
    <message>
        <source>Peso Bruto:</source>
        <translation>Peso Bruto:</translation>
    </message>
    <message>
        <source>Tara:</source>
        <translation>Tara:</translation>
    </message>
    <message>
        <source>Peso Líquido:</source>
        <translation>Peso Neto:</translation>
    </message>
    <message>
        <source>Usuário:</source>
        <translation>Usuario:</translation>
    </message>
    <message>
        <source>Etiqueta:</source>
        <translation>Etiqueta:</translation>
    </message>
</context>
<context>
    <name>TF_PesagemDesossaImpressao</name>
    <message>
        <source>Impressão Pesagens Desossa</source>
        <translation>Impresión de pesajes de deshuese</translation>
    </message>
    <message>
        <source>Tipo de Impressão do Relatório</source>
        <translation>Tipo de impresión del informe</translation>
    </message>
    <message>
        <source>&amp;Analítico</source>
        <translation>&amp;Analítico</translation>
    </message>
    <message>
        <source>&amp;Sintético (Resumo)</source>
        <translation>Si&amp;ntético (resumen)</translation>
    </message>
    <message>
        <source>Fazer Quebra Pela Qualidade da Carcaça</source>
        <translation>Agrupar por calidad de la canal</translation>
    </message>
    <message>
        <source>Não há nada a ser impresso!!!</source>
        <translation>¡No hay nada que imprimir!</translation>
    </message>
</context>
<context>
    <name>TF_PesagemDesossaLeituraEtiqueta</name>
    <message>
        <source>Etiquetas Lidas</source>
        <translation>Etiquetas leídas</translation>
    </message>
    <message>
        <source>Etiqueta Manual</source>
        <translation>Etiqueta manual</translation>
    </message>
    <message>
        <source>F12 - Manual </source>
        <translation>F12 - Manual </translation>
    </message>
    <message>
        <source>Ordem</source>
        <translation>Orden</translation>
    </message>
    <message>
        <source>Código de Barras</source>
        <translation>Código de barras</translation>
    </message>
    <message>
        <source>Gancheira</source>
        <translation>Percha</translation>
    </message>
    <message>
        <source>Lidas</source>
        <translation>Leídas</translation>
    </message>
    <message>
        <source>Restantes</source>
        <translation>Restantes</translation>
    </message>
</context>
<context>
    <name>TF_PesagemDesossaRetorno</name>
    <message>
        <source>Pesagem Retorno de Matéria-Prima</source>
        <translation>Pesaje de retorno de materia prima</translation>
    </message>
    <message>
        <source>Erro na Rotina de Pesagem Genérica. Erro:</source>
        <translation>Error en la rutina de pesaje genérica. Error:</translation>
    </message>
    <message>
        <source>F1-&amp;Abrir Pesagem</source>
        <translation>F1-&amp;Abrir pesaje</translation>
    </message>
    <message>
        <source>Inicia Leitura de Pesos da Balança</source>
        <translation>Inicia la lectura de pesos de la báscula</translation>
    </message>
    <message>
        <source>Ctrl+F2-&amp;E&amp;storno</source>
        <translation>Ctrl+F2-A&amp;nulación</translation>
    </message>
    <message>
        <source>Estorna última Pesagem</source>
        <translation>Anula el último pesaje</translation>
    </message>
    <message>
        <source>F10-2ª Via</source>
        <translation>F10-2ª copia</translation>
    </message>
    <message>
        <source>Imprimir Segunda Via Etiqueta Garrão</source>
        <translation>Imprimir segunda copia de la etiqueta del garrón</translation>
    </message>
    <message>
        <source>Produto:</source>
        <translation>Producto:</translation>
    </message>
    <message>
        <source>&lt;F6&gt;Etiqueta:</source>
        <translation>&lt;F6&gt;Etiqueta:</translation>
    </message>
    <message>
        <source>Data Produção:</source>
        <translation>Fecha producción:</translation>
    </message>
    <message>
        <source>Data Validade:</source>
        <translation>Fecha caducidad:</translation>
    </message>
    <message>
        <source>Peso Etiqueta:</source>
        <translation>Peso etiqueta:</translation>
    </message>
    <message>
        <source>Tara:</source>
        <translation>Tara:</translation>
    </message>
    <message>
        <source>Peças:</source>
        <translation>Piezas:</translation>
    </message>
    <message>
        <source>Pesagem Automática</source>
        <translation>Pesaje automático</translation>
    </message>
    <message>
        <source>&lt;F5&gt; - &amp;Confirma</source>
        <translation>&lt;F5&gt; - &amp;Confirmar</translation>
    </message>
    <message>
        <source>Peso Bruto</source>
        <translation>Peso bruto</translation>
    </message>
    <message>
        <source>Tara</source>
        <translation>Tara</translation>
    </message>
    <message>
        <source>Líquido</source>
        <translation>Neto</translation>
    </message>
    <message>
        <source>Pesagem Desativada</source>
        <translation>Pesaje desactivado</translation>
    </message>
    <message>
        <source>Aguardando Pesagem...</source>
        <translation>Esperando pesaje...</translation>
    </message>
    <message>
        <source>Número Caixa</source>
        <translation>Número de caja</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Producto</translation>
    </message>
    <message>
        <source>Produção</source>
        <translation>Producción</translation>
    </message>
    <message>
        <source>Validade</source>
        <translation>Caducidad</translation>
    </message>
    <message>
        <source>Peso Retornado</source>
        <translation>Peso devuelto</translation>
    </message>
    <message>
        <source>Peças</source>
        <translation>Piezas</translation>
    </message>
    <message>
        <source>Pesagem Retorno Produção</source>
        <translation>Pesaje de retorno de producción</translation>
    </message>
    <message>
        <source>F1-E&amp;ncerrar Pesagem</source>
        <translation>F1-Cerr&amp;ar pesaje</translation>
    </message>
    <message>
        <source>Produto não Localizado!</source>
        <translation>¡Producto no encontrado!</translation>
    </message>
    <message>
        <source>É Necessário Informar o Produto!</source>
        <translation>¡Es necesario indicar el producto!</translation>
    </message>
    <message>
        <source>É Necessário abrir a pesagem! </source>
        <translation>¡Es necesario abrir el pesaje! </translation>
    </message>
    <message>
        <source>Etiqueta inválida, ou não Efetuada a Entrada na Desossa!</source>
        <translation>¡Etiqueta no válida o sin entrada en el deshuese!</translation>
    </message>
    <message>
        <source>Etiqueta : </source>
        <translation>Etiqueta : </translation>
    </message>
    <message>
        <source>. Peso Liquido: </source>
        <translation>. Peso neto: </translation>
    </message>
    <message>
        <source>, Gravada com Sucesso</source>
        <translation>, guardada con éxito</translation>
    </message>
    <message>
        <source>ATENÇÃO! Não existe(m) pesagem(s) para esta operação.</source>
        <translation>¡ATENCIÓN! No existe(n) pesaje(s) para esta operación.</translation>
    </message>
    <message>
        <source>Usuário sem permissão para emitir segunda via de etiqueta! Verifique as permissões no cadastro de funcionário!</source>
        <translation>¡Usuario sin permiso para emitir segunda copia de etiqueta! ¡Verifique los permisos en el registro de empleados!</translation>
    </message>
</context>
<context>
    <name>TF_PesagemDesossaRetornoEstorno</name>
    <message>
        <source>Estorno Pesagem</source>
        <translation>Anulación de pesaje</translation>
    </message>
    <message>
        <source>&lt;F5&gt; &amp;OK</source>
        <translation>&lt;F5&gt; &amp;Aceptar</translation>
    </message>
    <message>
        <source>&lt;F4&gt; &amp;Cancel</source>
        <translation>&lt;F4&gt; &amp;Cancelar</translation>
    </message>
    <message>
        <source>&lt;F8&gt; Con&amp;figurar</source>
        <translation>&lt;F8&gt; Con&amp;figurar</translation>
    </message>
    <message>
        <source>Forma de Entrada</source>
        <translation>Forma de entrada</translation>
    </message>
    <message>
        <source>Leitor</source>
        <translation>Lector</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>&lt;F2&gt; Última Pesagem</source>
        <translation>&lt;F2&gt; Último pesaje</translation>
    </message>
    <message>
        <source>&lt;F3&gt; Etiqueta</source>
        <translation>&lt;F3&gt; Etiqueta</translation>
    </message>
    <message>
        <source>Detalhes da Etiqueta</source>
        <translation>Detalles de la etiqueta</translation>
    </message>
    <message>
        <source>Produto:</source>
        <translation>Producto:</translation>
    </message>
    <message>
        <source>Data Produção:</source>
        <translation>Fecha producción:</translation>
    </message>
    <message>
        <source>Data Validade:</source>
        <translation>Fecha caducidad:</translation>
    </message>
    <message>
        <source>Peças Etiqueta:</source>
        <translation>Piezas etiqueta:</translation>
    </message>
    <message>
        <source>Peso Etiqueta:</source>
        <translation>Peso etiqueta:</translation>
    </message>
    <message>
        <source>Operação não permitida! Etiqueta não informada!</source>
        <translation>¡Operación no permitida! ¡Etiqueta no indicada!</translation>
    </message>
    <message>
        <source>Estorno realizado com sucesso!</source>
        <translation>¡Anulación realizada con éxito!</translation>
    </message>
</context>
<context>
    <name>TransacaoLaco</name>
    <message>
        <source>Não foi possível saber se as pesagens foram gravadas. Confira as pesagens antes de usar as etiquetas impressas de número %1!</source>
        <translation>No fue posible saber si los pesajes fueron grabados. ¡Verifique los pesajes antes de usar las etiquetas impresas número %1!</translation>
    </message>
    <message>
        <source>As pesagens não foram gravadas: as etiquetas impressas de número %1 não valem e devem ser descartadas!</source>
        <translation>Los pesajes no fueron grabados: ¡las etiquetas impresas número %1 no valen y deben ser descartadas!</translation>
    </message>
</context>
<context>
    <name>ValidacaoEtiqueta</name>
    <message>
        <source>A etiqueta lida não foi gerada pela pesagem de Quarteio!</source>
        <translation>¡La etiqueta leída no fue generada por el pesaje de cuarteo!</translation>
    </message>
    <message>
        <source>Não é possível obter dados necessários para validação de exigências do destino informado nos Itens da Ordem de Venda desta O.P. !</source>
        <translation>¡No es posible obtener los datos necesarios para validar las exigencias del destino indicado en los ítems de la orden de venta de esta O.P.!</translation>
    </message>
    <message>
        <source>Esta etiqueta não pode ser lida nesta O.P.!</source>
        <translation>¡Esta etiqueta no puede leerse en esta O.P.!</translation>
    </message>
    <message>
        <source>Operação não permitida!</source>
        <translation>¡Operación no permitida!</translation>
    </message>
    <message>
        <source>Esta carcaça pertence a um lote desclassificado para o Mercado de Destino </source>
        <translation>Esta canal pertenece a un lote descalificado para el mercado de destino </translation>
    </message>
    <message>
        <source>!</source>
        <translation>!</translation>
    </message>
    <message>
        <source>Não está parametrizado as procedências do Mercado Destino Informado nos Itens desta Ordem de Produção.</source>
        <translation>No están configuradas las procedencias del mercado de destino indicado en los ítems de esta orden de producción.</translation>
    </message>
    <message>
        <source>Acesse o cadastro de &quot;Destino Abate&quot; e informe as procedências permitidas!!!</source>
        <translation>¡Acceda al registro de &quot;Destino Sacrificio&quot; e indique las procedencias permitidas!!!</translation>
    </message>
    <message>
        <source>O Mercado Destino &quot;</source>
        <translation>El mercado de destino &quot;</translation>
    </message>
    <message>
        <source>&quot; - </source>
        <translation>&quot; - </translation>
    </message>
    <message>
        <source> da O.V. não permite carcaças habilitada para &quot;</source>
        <translation> de la O.V. no permite canales habilitadas para &quot;</translation>
    </message>
    <message>
        <source>&quot; da O.V. não permite a Classificação Chile &quot;</source>
        <translation>&quot; de la O.V. no permite la clasificación Chile &quot;</translation>
    </message>
    <message>
        <source>&quot;</source>
        <translation>&quot;</translation>
    </message>
    <message>
        <source>Operação não Pemitida! É necessário informar a Data de Abate para a Ordem de Produção na Aba &quot;Lote Matéria-Prima&quot;.</source>
        <translation>¡Operación no permitida! Es necesario indicar la fecha de sacrificio de la orden de producción en la pestaña &quot;Lote Materia Prima&quot;.</translation>
    </message>
    <message>
        <source>A data de abate da ordem de produção (</source>
        <translation>La fecha de sacrificio de la orden de producción (</translation>
    </message>
    <message>
        <source>) </source>
        <translation>) </translation>
    </message>
    <message>
        <source>não é a mesma do abate da carcaça (</source>
        <translation>no es la misma que la del sacrificio de la canal (</translation>
    </message>
    <message>
        <source>não é a mesma da Etiqueta Consumida (</source>
        <translation>no es la misma que la de la etiqueta consumida (</translation>
    </message>
    <message>
        <source>). </source>
        <translation>). </translation>
    </message>
    <message>
        <source>E o destino informado na Ordem de Venda exige que essas datas sejam iguais!</source>
        <translation>¡Y el destino indicado en la orden de venta exige que estas fechas sean iguales!</translation>
    </message>
    <message>
        <source>E o destino M.I. exige que essas datas sejam iguais!</source>
        <translation>¡Y el destino M.I. exige que estas fechas sean iguales!</translation>
    </message>
    <message>
        <source>PH não informado para esta Carcaça!</source>
        <translation>¡PH no indicado para esta canal!</translation>
    </message>
    <message>
        <source>Data Abate: </source>
        <translation>Fecha sacrificio: </translation>
    </message>
    <message>
        <source>Sequência: </source>
        <translation>Secuencia: </translation>
    </message>
    <message>
        <source>E o destino informado na Ordem de Venda exige que o PH seja verificado.!!</source>
        <translation>Y el destino indicado en la orden de venta exige que se verifique el PH.!!</translation>
    </message>
    <message>
        <source>Esta carcaça não está classificada por PH!</source>
        <translation>¡Esta canal no está clasificada por PH!</translation>
    </message>
    <message>
        <source>PH Carcaça = </source>
        <translation>PH canal = </translation>
    </message>
    <message>
        <source>PH Mercado Destino = </source>
        <translation>PH mercado de destino = </translation>
    </message>
    <message>
        <source> a </source>
        <translation> a </translation>
    </message>
    <message>
        <source>Esta carcaça não está classificada como &quot;EX&quot; - Exportável na Digitação de PH. </source>
        <translation>Esta canal no está clasificada como &quot;EX&quot; - Exportable en la Digitación de PH. </translation>
    </message>
    <message>
        <source>Esta carcaça não está classificada como &quot;EX&quot; ou &quot;NR&quot; - Exportável ou Não Exportável na Digitação de PH. </source>
        <translation>Esta canal no está clasificada como &quot;EX&quot; o &quot;NR&quot; - Exportable o No exportable en la Digitación de PH. </translation>
    </message>
    <message>
        <source>A Carcaça pertence a uma Câmara que NÃO está marcada como Maturada na Digitação de PH!!</source>
        <translation>¡La canal pertenece a una cámara que NO está marcada como madurada en la Digitación de PH!!</translation>
    </message>
    <message>
        <source>A quantidade de tempo de maturação - </source>
        <translation>El tiempo de maduración - </translation>
    </message>
    <message>
        <source> hora(s) -  é maior que o intervalo entre o fechamento e a abertura da câmara (</source>
        <translation> hora(s) -  es mayor que el intervalo entre el cierre y la apertura de la cámara (</translation>
    </message>
    <message>
        <source>) - </source>
        <translation>) - </translation>
    </message>
    <message>
        <source> hora(s) -. </source>
        <translation> hora(s) -. </translation>
    </message>
    <message>
        <source>E o destino informado na Ordem de Venda exige que seja maior ou igual.!!</source>
        <translation>Y el destino indicado en la orden de venta exige que sea mayor o igual.!!</translation>
    </message>
    <message>
        <source>Operação não Permitida! Carcaça foi Desclassificada para o Mercado de Destino </source>
        <translation>¡Operación no permitida! La canal fue descalificada para el mercado de destino </translation>
    </message>
    <message>
        <source>Motivo(s) :</source>
        <translation>Motivo(s) :</translation>
    </message>
    <message>
        <source>Esta carcaça possui uma cronologia(</source>
        <translation>Esta canal tiene una cronología(</translation>
    </message>
    <message>
        <source> - </source>
        <translation> - </translation>
    </message>
    <message>
        <source>) não válida para o Destino da Ordem de Venda que prevê Cronologia de &quot;</source>
        <translation>) no válida para el destino de la orden de venta, que prevé cronología de &quot;</translation>
    </message>
    <message>
        <source> à </source>
        <translation> a </translation>
    </message>
    <message>
        <source>&quot;. </source>
        <translation>&quot;. </translation>
    </message>
    <message>
        <source>O destino informado na Ordem de Venda exige que a Cronologia seja válida!!</source>
        <translation>¡El destino indicado en la orden de venta exige que la cronología sea válida!!</translation>
    </message>
    <message>
        <source>Operação não permitida.</source>
        <translation>Operación no permitida.</translation>
    </message>
    <message>
        <source> A Etiqueta lida pertence à Gancheira </source>
        <translation> La etiqueta leída pertenece a la percha </translation>
    </message>
    <message>
        <source> !</source>
        <translation> !</translation>
    </message>
    <message>
        <source>Operação não permitida! Esta etiqueta é de origem &quot;Devolução&quot; e a mesma encontra-se em aberto! É necessário concluir a Devolução para efetuar a saida desta etiqueta!</source>
        <translation>¡Operación no permitida! ¡Esta etiqueta es de origen &quot;Devolución&quot; y esta se encuentra abierta! ¡Es necesario concluir la devolución para dar salida a esta etiqueta!</translation>
    </message>
    <message>
        <source>Operação não permitida! Etiqueta lida não possui o Rastreio informado !</source>
        <translation>¡Operación no permitida! ¡La etiqueta leída no tiene el rastreo indicado!</translation>
    </message>
    <message>
        <source>Operação não permitida! Rastreio da Ordem de Produção esta divergente do rastreio da etiqueta Lida ( </source>
        <translation>¡Operación no permitida! El rastreo de la orden de producción no coincide con el rastreo de la etiqueta leída ( </translation>
    </message>
    <message>
        <source> ) !</source>
        <translation> ) !</translation>
    </message>
    <message>
        <source>Não é permitido gravar o SIF </source>
        <translation>No está permitido grabar el SIF </translation>
    </message>
    <message>
        <source>O lote de Matéria-Prima </source>
        <translation>El lote de materia prima </translation>
    </message>
    <message>
        <source>, da Ordem de Produção </source>
        <translation>, de la orden de producción </translation>
    </message>
    <message>
        <source> pertence ao SIF </source>
        <translation> pertenece al SIF </translation>
    </message>
    <message>
        <source>Operação não permitida! Produto com data validade vencida (</source>
        <translation>¡Operación no permitida! Producto con fecha de caducidad vencida (</translation>
    </message>
    <message>
        <source>) dentro deste Pallet! Verifique!</source>
        <translation>) dentro de este palé! ¡Verifique!</translation>
    </message>
    <message>
        <source>)! Verifique!</source>
        <translation>)! ¡Verifique!</translation>
    </message>
    <message>
        <source>Operação não permitida! Esse produto foi bloqueado pelo processo de Bloqueio Produção dentro deste Pallet! Verifique!</source>
        <translation>¡Operación no permitida! ¡Este producto fue bloqueado por el proceso de Bloqueo de Producción dentro de este palé! ¡Verifique!</translation>
    </message>
    <message>
        <source>Esta etiqueta possui entrada de Recepção Física (</source>
        <translation>Esta etiqueta tiene entrada de recepción física (</translation>
    </message>
    <message>
        <source>) e a matéria-prima Informada está com à ( </source>
        <translation>) y la materia prima indicada tiene la ( </translation>
    </message>
    <message>
        <source>Esta etiqueta não possui entrada de Recepção Física e a matéria-prima está com a Recepção ( </source>
        <translation>Esta etiqueta no tiene entrada de recepción física y la materia prima tiene la recepción ( </translation>
    </message>
    <message>
        <source>Código de Barras Inválido!</source>
        <translation>¡Código de barras no válido!</translation>
    </message>
    <message>
        <source>Etiqueta Inexistente!</source>
        <translation>¡Etiqueta inexistente!</translation>
    </message>
    <message>
        <source>Essa etiqueta de quarteio só pode ser lida na opção Leitor/Balança!</source>
        <translation>¡Esta etiqueta de cuarteo solo puede leerse en la opción Lector/Báscula!</translation>
    </message>
    <message>
        <source>Etiqueta já lida na Desossa!</source>
        <translation>¡Etiqueta ya leída en el deshuese!</translation>
    </message>
    <message>
        <source>A Etiqueta lida não foi localizada no sistema!</source>
        <translation>¡La etiqueta leída no se encontró en el sistema!</translation>
    </message>
    <message>
        <source>Atenção, peso do produto não pode ser menor ou igual a zero! Verifique!</source>
        <translation>Atención, ¡el peso del producto no puede ser menor o igual a cero! ¡Verifique!</translation>
    </message>
    <message>
        <source>Este Produto não está cadastrado como Matéria-Prima em nenhuma das OP Ativas! Verifique!</source>
        <translation>¡Este producto no está registrado como materia prima en ninguna de las OP activas! ¡Verifique!</translation>
    </message>
    <message>
        <source>Operação não permitida! Na OP </source>
        <translation>¡Operación no permitida! En la OP </translation>
    </message>
    <message>
        <source> foi indicado que a Materia-Prima </source>
        <translation> se indicó que la materia prima </translation>
    </message>
    <message>
        <source> precisa ser do tipo sobra de produção!</source>
        <translation> debe ser del tipo sobrante de producción!</translation>
    </message>
    <message>
        <source>Operação não permitida! A etiqueta lida é de sobra de produção e na OP </source>
        <translation>¡Operación no permitida! La etiqueta leída es de sobrante de producción y en la OP </translation>
    </message>
    <message>
        <source> deve ser de produção normal!</source>
        <translation> debe ser de producción normal!</translation>
    </message>
    <message>
        <source>Operação não Permitida! A Quantidade de Peças da Etiqueta é maior que a Quantidade Máxima Configurada nos Parâmetros da Produção.</source>
        <translation>¡Operación no permitida! La cantidad de piezas de la etiqueta es mayor que la cantidad máxima configurada en los Parámetros de Producción.</translation>
    </message>
    <message>
        <source>É necessário informar o produto!</source>
        <translation>¡Es necesario indicar el producto!</translation>
    </message>
    <message>
        <source>Data de Abate lido(</source>
        <translation>Fecha de sacrificio leída(</translation>
    </message>
    <message>
        <source>) diferente da Matéria-Prima Informada na OP!</source>
        <translation>) distinta de la materia prima indicada en la OP!</translation>
    </message>
    <message>
        <source>Etiqueta inválida!</source>
        <translation>¡Etiqueta no válida!</translation>
    </message>
    <message>
        <source>Não foi gerado Quarteio para esta Etiqueta!</source>
        <translation>¡No se generó cuarteo para esta etiqueta!</translation>
    </message>
    <message>
        <source>Para ler etiqueta da Rastreabilidade é necessário informar a forma entrada &quot;Leitor e Balança&quot;!</source>
        <translation>¡Para leer una etiqueta de trazabilidad es necesario indicar la forma de entrada &quot;Lector y báscula&quot;!</translation>
    </message>
    <message>
        <source>CodBar deve ter 16 posições!</source>
        <translation>¡El código de barras debe tener 16 posiciones!</translation>
    </message>
    <message>
        <source>Código de Barras com Origem (</source>
        <translation>¡Código de barras con origen (</translation>
    </message>
    <message>
        <source>) Inválida!</source>
        <translation>) no válida!</translation>
    </message>
    <message>
        <source>Código de Barras com Banda (</source>
        <translation>¡Código de barras con banda (</translation>
    </message>
    <message>
        <source>Registro Abate(</source>
        <translation>Registro sacrificio(</translation>
    </message>
    <message>
        <source>) Inválido!</source>
        <translation>) no válido!</translation>
    </message>
    <message>
        <source>A Etiqueta já foi lida!</source>
        <translation>¡La etiqueta ya fue leída!</translation>
    </message>
    <message>
        <source>Registro Abate (</source>
        <translation>Registro sacrificio (</translation>
    </message>
    <message>
        <source>) não encontrado!</source>
        <translation>) no encontrado!</translation>
    </message>
    <message>
        <source>Não foi encontrada a pesagem da carcaça para esta etiqueta lida!</source>
        <translation>¡No se encontró el pesaje de la canal para esta etiqueta leída!</translation>
    </message>
    <message>
        <source>Esta etiqueta pertence ao abate de &quot;</source>
        <translation>Esta etiqueta pertenece al sacrificio de &quot;</translation>
    </message>
    <message>
        <source>&quot;, diferente da data de abate informada no lote &quot;</source>
        <translation>&quot;, distinta de la fecha de sacrificio indicada en el lote &quot;</translation>
    </message>
    <message>
        <source>&quot;!</source>
        <translation>&quot;!</translation>
    </message>
    <message>
        <source>Etiqueta já Lida!</source>
        <translation>¡Etiqueta ya leída!</translation>
    </message>
    <message>
        <source>Aguardando Pesagem</source>
        <translation>Esperando pesaje</translation>
    </message>
</context>
<context>
    <name>db::Connection</name>
    <message>
        <source>A conexão com o servidor de banco de dados foi perdida. Nada foi gravado.</source>
        <translation>Se perdió la conexión con el servidor de base de datos. No se grabó nada.</translation>
    </message>
    <message>
        <source>Sem conexão com o servidor de banco de dados. Verifique a rede e tente novamente.</source>
        <translation>Sin conexión con el servidor de base de datos. Verifique la red e intente nuevamente.</translation>
    </message>
    <message>
        <source>A conexão com o servidor caiu durante a gravação e não foi possível saber se ela foi concluída. Verifique se o registro existe antes de repetir.</source>
        <translation>La conexión con el servidor se cayó durante la grabación y no fue posible saber si se completó. Verifique si el registro existe antes de repetir.</translation>
    </message>
</context>
<context>
    <name>desossa::DbHelpers</name>
    <message>
        <source>Sequence %1 não existe!</source>
        <translation>¡La secuencia %1 no existe!</translation>
    </message>
    <message>
        <source>Tipo de dado inválido!</source>
        <translation>¡Tipo de dato no válido!</translation>
    </message>
</context>
<context>
    <name>desossa::FormSupport</name>
    <message>
        <source>Nenhuma impressora disponível. Instale uma impressora ou escolha imprimir em arquivo.</source>
        <translation>Ninguna impresora disponible. Instale una impresora o elija imprimir en un archivo.</translation>
    </message>
</context>
<context>
    <name>desossa::Library</name>
    <message>
        <source>Data/hora do servidor é muito diferente do computador local.</source>
        <translation>La fecha/hora del servidor es muy diferente de la del ordenador local.</translation>
    </message>
</context>
<context>
    <name>desossa::PastaPrivada</name>
    <message>
        <source>Não foi possível criar a pasta de trabalho %1: %2</source>
        <translation>No se pudo crear la carpeta de trabajo %1: %2</translation>
    </message>
    <message>
        <source>A pasta de trabalho %1 não é uma pasta.</source>
        <translation>La carpeta de trabajo %1 no es una carpeta.</translation>
    </message>
    <message>
        <source>A pasta de trabalho %1 pertence a outro usuário ou pode ser alterada por outros. Indique uma pasta só do usuário (permissão 0700).</source>
        <translation>La carpeta de trabajo %1 pertenece a otro usuario o puede ser modificada por otros. Indique una carpeta solo del usuario (permiso 0700).</translation>
    </message>
    <message>
        <source>Não foi possível criar o arquivo %1: %2</source>
        <translation>No se pudo crear el archivo %1: %2</translation>
    </message>
</context>
<context>
    <name>desossa::TF_Consult_Form5</name>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Localizar</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Localiza un registro</translation>
    </message>
    <message>
        <source>&amp;Detalhes</source>
        <translation>&amp;Detalles</translation>
    </message>
    <message>
        <source>Exibir detalhes do item selecionado</source>
        <translation>Mostrar los detalles del elemento seleccionado</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprimir</translation>
    </message>
    <message>
        <source>Imprimir os dados da consulta</source>
        <translation>Imprimir los datos de la consulta</translation>
    </message>
    <message>
        <source>&amp;Gráfico</source>
        <translation>&amp;Gráfico</translation>
    </message>
</context>
<context>
    <name>desossa::TF_DetailGrid5</name>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;Nuevo</translation>
    </message>
    <message>
        <source>Gravar e inserir um registro</source>
        <translation>Guardar e insertar un registro</translation>
    </message>
    <message>
        <source>&amp;Grava</source>
        <translation>&amp;Guardar</translation>
    </message>
    <message>
        <source>Gravar e fechar a tela</source>
        <translation>Guardar y cerrar la pantalla</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Cerrar la ventana</translation>
    </message>
    <message>
        <source>&amp;Adiciona</source>
        <translation>&amp;Añadir</translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation>&amp;Modificar</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Eliminar</translation>
    </message>
    <message>
        <source>Confirma a exclusão do registro?</source>
        <translation>¿Confirma la eliminación del registro?</translation>
    </message>
    <message>
        <source>Deseja gravar as alterações?</source>
        <translation>¿Desea guardar los cambios?</translation>
    </message>
</context>
<context>
    <name>desossa::TF_Erro</name>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copiar información técnica</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
</context>
<context>
    <name>desossa::TF_ImpressaoEtiquetasMensagem</name>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Sí</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
</context>
<context>
    <name>desossa::TF_Mensagem</name>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Sí</translation>
    </message>
    <message>
        <source>&amp;Ok &lt;F5&gt;</source>
        <translation>&amp;Aceptar &lt;F5&gt;</translation>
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
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Sí</translation>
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
        <translation>Búsqueda </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Localizar</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Localiza un registro</translation>
    </message>
    <message>
        <source>Iniciado</source>
        <translation>Empieza por</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Termina en</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Contiene</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Mayúsculas</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>Mi&amp;núsculas</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Idéntico</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Coluna de pesquisa inválida: %1</source>
        <translation>Columna de búsqueda no válida: %1</translation>
    </message>
</context>
<context>
    <name>desossa::TF_Preview</name>
    <message>
        <source>Visualização</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Cerrar la ventana</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprimir</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <source>Primeira página</source>
        <translation>Primera página</translation>
    </message>
    <message>
        <source>Página anterior</source>
        <translation>Página anterior</translation>
    </message>
    <message>
        <source>Ir para a página ...</source>
        <translation>Ir a la página ...</translation>
    </message>
    <message>
        <source>Paginação</source>
        <translation>Paginación</translation>
    </message>
    <message>
        <source>Próxima página</source>
        <translation>Página siguiente</translation>
    </message>
    <message>
        <source>Última página</source>
        <translation>Última página</translation>
    </message>
    <message>
        <source>Largura da Página</source>
        <translation>Ancho de página</translation>
    </message>
    <message>
        <source>Página Inteira</source>
        <translation>Página completa</translation>
    </message>
    <message>
        <source>Tamanho Normal</source>
        <translation>Tamaño normal</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Imprime</source>
        <translation>Imprimir</translation>
    </message>
    <message>
        <source>Ir para página ...</source>
        <translation>Ir a la página ...</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Página %1 de %2</source>
        <translation>Página %1 de %2</translation>
    </message>
</context>
<context>
    <name>desossa::TF_Print_Form5</name>
    <message>
        <source>Relatorio</source>
        <translation>Informe</translation>
    </message>
    <message>
        <source>&amp;Visualiza</source>
        <translation>&amp;Visualizar</translation>
    </message>
    <message>
        <source>Exibir o relatório em vídeo</source>
        <translation>Mostrar el informe en pantalla</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprimir</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <source>E&amp;xportar</source>
        <translation>E&amp;xportar</translation>
    </message>
    <message>
        <source>&amp;Envia</source>
        <translation>&amp;Enviar</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Cerrar la ventana</translation>
    </message>
</context>
<context>
    <name>desossa::TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Inconsistencias Contables</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprimir</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Clave</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Especie</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Total: %1</source>
        <translation>Total: %1</translation>
    </message>
    <message>
        <source>Relação Inconsistências Contabilização</source>
        <translation>Relación de Inconsistencias de Contabilización</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Empresa:</translation>
    </message>
    <message>
        <source>Período:</source>
        <translation>Período:</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Emisión:</translation>
    </message>
    <message>
        <source>Pag.:</source>
        <translation>Pág.:</translation>
    </message>
    <message>
        <source>%1 a %2</source>
        <translation>%1 a %2</translation>
    </message>
</context>
<context>
    <name>desossa::TF_Single_Form5</name>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Cerrar la pantalla</translation>
    </message>
</context>
<context>
    <name>desossa::TF_VerificaSenha</name>
    <message>
        <source>Login</source>
        <translation>Inicio de sesión</translation>
    </message>
    <message>
        <source>Digite o nome do usuário e a senha</source>
        <translation>Introduzca el nombre de usuario y la contraseña</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>Senha</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>Senha e usuário não combinam !</source>
        <translation>¡La contraseña y el usuario no coinciden!</translation>
    </message>
</context>
<context>
    <name>desossa::TFilter5</name>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancelar</translation>
    </message>
</context>
<context>
    <name>desossa::TableDataset</name>
    <message>
        <source>Nome de tabela inválido: %1</source>
        <translation>Nombre de tabla no válido: %1</translation>
    </message>
    <message>
        <source>Nome de campo inválido: %1</source>
        <translation>Nombre de campo no válido: %1</translation>
    </message>
    <message>
        <source>Campo %1 não encontrado.</source>
        <translation>Campo %1 no encontrado.</translation>
    </message>
    <message>
        <source>Registro não encontrado: foi alterado ou excluído por outro usuário.</source>
        <translation>Registro no encontrado: fue modificado o eliminado por otro usuario.</translation>
    </message>
</context>
<context>
    <name>desossa::devices::Rotinas</name>
    <message>
        <source>.:: Advertência ::.</source>
        <translation>.:: Advertencia ::.</translation>
    </message>
    <message>
        <source>Porta de Comunicação parametrizada &quot;%1&quot; não existe ou está indisponível.</source>
        <translation>El puerto de comunicación configurado &quot;%1&quot; no existe o no está disponible.</translation>
    </message>
    <message>
        <source>Não foi possível abrir a porta de comunicação &quot;%1:%2
%3</source>
        <translation>No se pudo abrir el puerto de comunicación &quot;%1:%2
%3</translation>
    </message>
    <message>
        <source>Dispositivo desconhecido.
Entre em contato com o suporte técnico!</source>
        <translation>Dispositivo desconocido.
¡Póngase en contacto con el soporte técnico!</translation>
    </message>
    <message>
        <source>Leitor Serial parametrizado &quot;%1&quot; não existe ou está indisponível.</source>
        <translation>El lector serie configurado &quot;%1&quot; no existe o no está disponible.</translation>
    </message>
    <message>
        <source>Atenção! Balança não localizada! Verifique se a Balança está ligada e conectada na Estação de Trabalho!!</source>
        <translation>¡Atención! ¡Báscula no encontrada! ¡Compruebe que la báscula está encendida y conectada al puesto de trabajo!</translation>
    </message>
</context>
<context>
    <name>desossa::devices::TComPort</name>
    <message>
        <source>Não foi possível abrir a porta %1: %2</source>
        <translation>No se pudo abrir el puerto %1: %2</translation>
    </message>
</context>
<context>
    <name>desossa::devices::TF_ConfiguracaoPortaSerial</name>
    <message>
        <source>Configuração da Porta Serial</source>
        <translation>Configuración del puerto serie</translation>
    </message>
    <message>
        <source>Porta</source>
        <translation>Puerto</translation>
    </message>
    <message>
        <source>Velocidade</source>
        <translation>Velocidad</translation>
    </message>
    <message>
        <source>Bits de dados</source>
        <translation>Bits de datos</translation>
    </message>
    <message>
        <source>Bits de parada</source>
        <translation>Bits de parada</translation>
    </message>
    <message>
        <source>Paridade</source>
        <translation>Paridad</translation>
    </message>
    <message>
        <source>Controle de fluxo</source>
        <translation>Control de flujo</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancelar</translation>
    </message>
</context>
<context>
    <name>desossa::devices::TListaBalancas</name>
    <message>
        <source>ATENÇÃO! Não existem balanças parametrizadas. Por favor verifique.</source>
        <translation>¡ATENCIÓN! No hay básculas configuradas. Por favor, compruébelo.</translation>
    </message>
</context>
<context>
    <name>desossa::labels::EtiquetaEstacao</name>
    <message>
        <source>Problemas ao abrir conexão com a porta %1 da impressora !</source>
        <translation>¡Problemas al abrir la conexión con el puerto %1 de la impresora!</translation>
    </message>
    <message>
        <source>É necessário configurar o Layout de Etiqueta no cadastro Destino do Abate!!!</source>
        <translation>¡Es necesario configurar el diseño de etiqueta en el registro de destino del sacrificio!</translation>
    </message>
    <message>
        <source>O Layout (%1) encontra-se inativo! Por favor, verifique! </source>
        <translation>¡El diseño (%1) está inactivo! ¡Por favor, verifíquelo! </translation>
    </message>
    <message>
        <source>É necessário configurar o Layout de Etiqueta no Cadastro de Linha de Produção!!!</source>
        <translation>¡Es necesario configurar el diseño de etiqueta en el registro de la línea de producción!</translation>
    </message>
    <message>
        <source>Problemas ao enviar a etiqueta para a porta %1 da impressora! A pesagem não foi gravada: se alguma etiqueta saiu da impressora, ela não vale e deve ser descartada!</source>
        <translation>¡Problemas al enviar la etiqueta al puerto %1 de la impresora! El pesaje no fue grabado: si alguna etiqueta salió de la impresora, no es válida y debe ser descartada!</translation>
    </message>
</context>
<context>
    <name>desossa::labels::EtiquetaZPL</name>
    <message>
        <source>Atenção Problemas no parâmetro %1 com valor %2 e tipo de dados %3</source>
        <translation>Atención: problemas en el parámetro %1 con valor %2 y tipo de datos %3</translation>
    </message>
    <message>
        <source>Layout Etiqueta (%1) não localizado. Por favor verifique.</source>
        <translation>Diseño de etiqueta (%1) no encontrado. Por favor, verifíquelo.</translation>
    </message>
    <message>
        <source>O campo Comando SQL do Layout Etiqueta (%1) está vazio. Por favor verifique.</source>
        <translation>El campo Comando SQL del diseño de etiqueta (%1) está vacío. Por favor, verifíquelo.</translation>
    </message>
    <message>
        <source>O campo Código ZPL %1 dpi do Layout Etiqueta (%2) está vazio. Por favor verifique.</source>
        <translation>El campo Código ZPL %1 dpi del diseño de etiqueta (%2) está vacío. Por favor, verifíquelo.</translation>
    </message>
    <message>
        <source>Parâmetro (%1) informado no SQL do Layout de Etiqueta (%2) não previsto na Rotina de Impressão</source>
        <translation>Parámetro (%1) indicado en el SQL del diseño de etiqueta (%2) no previsto en la rutina de impresión</translation>
    </message>
    <message>
        <source>Resolução de impressora (%1) desconhecida para o Layout Etiqueta (%2): use 1 (203 dpi), 2 (300 dpi) ou 3 (600 dpi).</source>
        <translation>Resolución de impresora (%1) desconocida para el diseño de etiqueta (%2): use 1 (203 dpi), 2 (300 dpi) o 3 (600 dpi).</translation>
    </message>
    <message>
        <source>O Comando SQL do Layout Etiqueta (%1) não retornou registros. Etiqueta não impressa.</source>
        <translation>El comando SQL del diseño de etiqueta (%1) no devolvió registros. Etiqueta no impresa.</translation>
    </message>
</context>
<context>
    <name>desossa::labels::TF_Impressao2Via</name>
    <message>
        <source>Impressão Segunda Via </source>
        <translation>Impresión de segunda copia </translation>
    </message>
    <message>
        <source>Motivo</source>
        <translation>Motivo</translation>
    </message>
    <message>
        <source>Pesquisa o motivo &lt;F3&gt;</source>
        <translation>Buscar el motivo &lt;F3&gt;</translation>
    </message>
    <message>
        <source>Detalhes da Etiqueta</source>
        <translation>Detalles de la etiqueta</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Producto</translation>
    </message>
    <message>
        <source>Lote</source>
        <translation>Lote</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Cantidad</translation>
    </message>
    <message>
        <source>Peso Bruto</source>
        <translation>Peso bruto</translation>
    </message>
    <message>
        <source>Tara</source>
        <translation>Tara</translation>
    </message>
    <message>
        <source>Peso Líquido</source>
        <translation>Peso neto</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>Data de Produção</source>
        <translation>Fecha de producción</translation>
    </message>
    <message>
        <source>Número de Série</source>
        <translation>Número de serie</translation>
    </message>
    <message>
        <source>Número de Etiqueta inexistente ou já expedida!
Caso a etiqueta for expedida, utilize a reimpressão.</source>
        <translation>¡Número de etiqueta inexistente o ya expedida!
Si la etiqueta ya fue expedida, utilice la reimpresión.</translation>
    </message>
    <message>
        <source>Motivo Impressão 2ª Via não Localizado!</source>
        <translation>¡Motivo de impresión de 2ª copia no encontrado!</translation>
    </message>
    <message>
        <source>É obrigatório informar o motivo da 2ª Via da Etiqueta!</source>
        <translation>¡Es obligatorio indicar el motivo de la 2ª copia de la etiqueta!</translation>
    </message>
</context>
<context>
    <name>desossa::labels::TF_ImpressaoEtiquetaInternaGRF</name>
    <message>
        <source>Selecionar Pacotes GRF</source>
        <translation>Seleccionar paquetes GRF</translation>
    </message>
    <message>
        <source>&amp;Arquivos</source>
        <translation>&amp;Archivos</translation>
    </message>
    <message>
        <source>Envia .GRF para a Impressora</source>
        <translation>Envía los .GRF a la impresora</translation>
    </message>
    <message>
        <source>&amp;Porta</source>
        <translation>&amp;Puerto</translation>
    </message>
    <message>
        <source>Porta Impressora</source>
        <translation>Puerto de la impresora</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Código Pacote</source>
        <translation>Código de paquete</translation>
    </message>
    <message>
        <source>Descrição Pacote</source>
        <translation>Descripción del paquete</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Seleccionar todos</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Desmarcar todos</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invertir selección</translation>
    </message>
    <message>
        <source>Pacotes</source>
        <translation>Paquetes</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Layouts Utilizados</source>
        <translation>Diseños utilizados</translation>
    </message>
    <message>
        <source>A porta de impressão não foi selecionada!</source>
        <translation>¡No se ha seleccionado el puerto de impresión!</translation>
    </message>
    <message>
        <source>É Necessário selecionar ao menos um pacote com arquivo!</source>
        <translation>¡Es necesario seleccionar al menos un paquete con archivo!</translation>
    </message>
</context>
<context>
    <name>desossa::labels::TF_ImpressaoEtiquetaInternaGRF_Enviar</name>
    <message>
        <source>Selecionar Arquivos</source>
        <translation>Seleccionar archivos</translation>
    </message>
    <message>
        <source>&amp;Enviar</source>
        <translation>&amp;Enviar</translation>
    </message>
    <message>
        <source>Envia .GRF para a Impressora</source>
        <translation>Envía los .GRF a la impresora</translation>
    </message>
    <message>
        <source>Arquivo GRF</source>
        <translation>Archivo GRF</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Pacote</source>
        <translation>Paquete</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>É Necessário selecionar ao menos um arquivo!</source>
        <translation>¡Es necesario seleccionar al menos un archivo!</translation>
    </message>
    <message>
        <source>Falhou</source>
        <translation>Falló</translation>
    </message>
    <message>
        <source>Porta inválida! (%1)</source>
        <translation>¡Puerto no válido! (%1)</translation>
    </message>
    <message>
        <source>FALHA: Acesso Negado. Arquivo %1</source>
        <translation>FALLO: Acceso denegado. Archivo %1</translation>
    </message>
    <message>
        <source>SUCESSO: Arquivo %1 OK!</source>
        <translation>ÉXITO: ¡Archivo %1 OK!</translation>
    </message>
    <message>
        <source>Enviado com sucesso!</source>
        <translation>¡Enviado correctamente!</translation>
    </message>
    <message>
        <source>FALHA: %1. Arquivo %2</source>
        <translation>FALLO: %1. Archivo %2</translation>
    </message>
    <message>
        <source>Procedimento de Envio concluído com falhas, verifique e tente novamente!</source>
        <translation>Envío concluido con fallos, ¡verifíquelo e inténtelo de nuevo!</translation>
    </message>
    <message>
        <source>Procedimento de Envio concluído!</source>
        <translation>¡Envío concluido!</translation>
    </message>
</context>
<context>
    <name>desossa::labels::TF_PesagemQuarteioImpressora</name>
    <message>
        <source>Impressora</source>
        <translation>Impresora</translation>
    </message>
    <message>
        <source>Porta Impressora</source>
        <translation>Puerto de la impresora</translation>
    </message>
</context>
<context>
    <name>desossa::labels::TF_PortaImpressao</name>
    <message>
        <source>Porta Impressão</source>
        <translation>Puerto de impresión</translation>
    </message>
    <message>
        <source>Porta</source>
        <translation>Puerto</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>Confirma a Porta de Impressão</source>
        <translation>Confirma el puerto de impresión</translation>
    </message>
    <message>
        <source>A porta de impressão não foi selecionada!</source>
        <translation>¡No se ha seleccionado el puerto de impresión!</translation>
    </message>
</context>
<context>
    <name>desossa::labels::TGeraEtiquetaTesteira</name>
    <message>
        <source>Verifique a existência do Layout Informado(%1)!</source>
        <translation>¡Verifique que existe el diseño indicado (%1)!</translation>
    </message>
    <message>
        <source>O Layout Informado(%1) encontra-se inativo! Por favor, verifique!</source>
        <translation>¡El diseño indicado (%1) está inactivo! ¡Por favor, verifíquelo!</translation>
    </message>
    <message>
        <source>Etiqueta não impressa, faça a pesagem novamente.Layout (%1) ! Parametros: %2Total parametros: %3</source>
        <translation>Etiqueta no impresa, realice el pesaje de nuevo. Diseño (%1). Parámetros: %2Total de parámetros: %3</translation>
    </message>
    <message>
        <source>Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !<byte value="xd"/>%1 - %2!<byte value="xd"/><byte value="xd"/>%3</source>
        <translation>Error al imprimir la etiqueta. ¡Verifique el diseño de impresión!<byte value="xd"/>%1 - %2!<byte value="xd"/><byte value="xd"/>%3</translation>
    </message>
</context>
<context>
    <name>desossa::labels::Transporte</name>
    <message>
        <source>Problemas ao abrir conexão com a porta %1 da impressora !</source>
        <translation>¡Problemas al abrir la conexión con el puerto %1 de la impresora!</translation>
    </message>
    <message>
        <source>Problemas ao acessar o arquivo de impressão &quot;%1&quot;!</source>
        <translation>¡Problemas al acceder al archivo de impresión &quot;%1&quot;!</translation>
    </message>
    <message>
        <source>Problemas ao ler o arquivo de impressão &quot;%1&quot;!</source>
        <translation>¡Problemas al leer el archivo de impresión &quot;%1&quot;!</translation>
    </message>
    <message>
        <source>Problemas ao abrir a porta %1 da impressora !</source>
        <translation>¡Problemas al abrir el puerto %1 de la impresora!</translation>
    </message>
    <message>
        <source>Problemas ao enviar dados para a impressora !</source>
        <translation>¡Problemas al enviar datos a la impresora!</translation>
    </message>
    <message>
        <source>Problemas ao fechar a conexão com a impressora !</source>
        <translation>¡Problemas al cerrar la conexión con la impresora!</translation>
    </message>
    <message>
        <source>Nenhuma impressora do spooler tem &quot;%1&quot; no nome e não há impressora padrão! Etiqueta não impressa.</source>
        <translation>¡Ninguna impresora del spooler tiene &quot;%1&quot; en el nombre y no hay impresora predeterminada! Etiqueta no impresa.</translation>
    </message>
    <message>
        <source>A impressora %1 do spooler recusou a etiqueta: %2</source>
        <translation>La impresora %1 del spooler rechazó la etiqueta: %2</translation>
    </message>
</context>
<context>
    <name>desossa::returns::Retorno</name>
    <message>
        <source>Etiqueta inválida, ou não Efetuada a Entrada na Desossa!</source>
        <translation>¡Etiqueta no válida o sin entrada en el deshuese!</translation>
    </message>
    <message>
        <source>Atenção! </source>
        <translation>¡Atención! </translation>
    </message>
    <message>
        <source>A Ordem de Produção </source>
        <translation>La orden de producción </translation>
    </message>
    <message>
        <source> Linha: </source>
        <translation> Línea: </translation>
    </message>
    <message>
        <source> Data: </source>
        <translation> Fecha: </translation>
    </message>
    <message>
        <source> , não esta ativa no Controle de Produção!</source>
        <translation> , no está activa en el Control de Producción!</translation>
    </message>
    <message>
        <source>Não foi encontrada a Ordem de Produção para a Etiqueta Lida!</source>
        <translation>¡No se encontró la orden de producción de la etiqueta leída!</translation>
    </message>
    <message>
        <source>Valor Tara (</source>
        <translation>Valor tara (</translation>
    </message>
    <message>
        <source>) não pode ser menor que zero!</source>
        <translation>) no puede ser menor que cero!</translation>
    </message>
    <message>
        <source>É necessário informar o Código de Barras!</source>
        <translation>¡Es necesario indicar el código de barras!</translation>
    </message>
    <message>
        <source>É necessário informar o Código do Produto!</source>
        <translation>¡Es necesario indicar el código del producto!</translation>
    </message>
    <message>
        <source>Peso Zerado(0)!</source>
        <translation>¡Peso en cero(0)!</translation>
    </message>
    <message>
        <source>Peso Inválido!!</source>
        <translation>¡Peso no válido!!</translation>
    </message>
    <message>
        <source>Atenção! O Peso da Etiqueta Lida: </source>
        <translation>¡Atención! El peso de la etiqueta leída: </translation>
    </message>
    <message>
        <source> é Menor que o Peso de Retorno: </source>
        <translation> es menor que el peso de retorno: </translation>
    </message>
    <message>
        <source>Número de Etiqueta inexistente ou não foi lida na Conferência de Abate !</source>
        <translation>¡Número de etiqueta inexistente o no leída en la Conferencia de Sacrificio!</translation>
    </message>
    <message>
        <source>Operação não permitida! Esta Etiqueta já foi baixada no estoque!</source>
        <translation>¡Operación no permitida! ¡Esta etiqueta ya fue dada de baja en el stock!</translation>
    </message>
    <message>
        <source>Operação não permitida! Esta Etiqueta foi Cancelada ou Utilizada na Entada Desossa!</source>
        <translation>¡Operación no permitida! ¡Esta etiqueta fue cancelada o utilizada en la entrada al deshuese!</translation>
    </message>
</context>
<context>
    <name>desossa::station::Confirmacao</name>
    <message>
        <source>Peso inválido! Cada peça precisa pesar pelo menos 0,001 kg.</source>
        <translation>¡Peso inválido! Cada pieza debe pesar al menos 0,001 kg.</translation>
    </message>
</context>
<context>
    <name>desossa::station::Selecao</name>
    <message>
        <source>&apos;%1&apos; não é um valor numérico válido.</source>
        <translation>&apos;%1&apos; no es un valor numérico válido.</translation>
    </message>
    <message>
        <source>O Produto %1 não está cadastrado como Matéria-Prima na OP %2! Verifique!</source>
        <translation>¡El producto %1 no está registrado como materia prima en la OP %2! ¡Verifique!</translation>
    </message>
    <message>
        <source>Este Produto não está cadastrado como Matéria-Prima na OP %1! Verifique!</source>
        <translation>¡Este producto no está registrado como materia prima en la OP %1! ¡Verifique!</translation>
    </message>
    <message>
        <source>Este Produto não pertence à Família %1 ou não é o produto selecionado na Ordem de Produção!</source>
        <translation>¡Este producto no pertenece a la familia %1 o no es el producto seleccionado en la orden de producción!</translation>
    </message>
    <message>
        <source>O Produto %1 não pertence à Família %2</source>
        <translation>El producto %1 no pertenece a la familia %2</translation>
    </message>
    <message>
        <source>Este Lote não pertence à Família %1!</source>
        <translation>¡Este lote no pertenece a la familia %1!</translation>
    </message>
    <message>
        <source>Atenção! É necessário informar o produto. </source>
        <translation>¡Atención! Es necesario indicar el producto. </translation>
    </message>
</context>
<context>
    <name>desossa::station::Taras</name>
    <message>
        <source>Valor da tara carretilha não pode ser menor que zero!</source>
        <translation>¡El valor de la tara de la roldana no puede ser menor que cero!</translation>
    </message>
    <message>
        <source>Valor da tara gancheira não pode ser menor que zero!</source>
        <translation>¡El valor de la tara de la percha no puede ser menor que cero!</translation>
    </message>
    <message>
        <source>Está iniciado a leitura de Etiquetas da Rastreabilidade!
Termine esse processo para poder alterar a gancheira!</source>
        <translation>¡Está iniciada la lectura de etiquetas de trazabilidad!
¡Termine ese proceso para poder cambiar la percha!</translation>
    </message>
    <message>
        <source>É Necessário informar o produto!</source>
        <translation>¡Es necesario indicar el producto!</translation>
    </message>
    <message>
        <source>Produto não possui tara balancim cadastrada!</source>
        <translation>¡El producto no tiene tara de balancín registrada!</translation>
    </message>
    <message>
        <source>Existem %1 Etiquetas da Rastreabilidade lidas!
A quantidade mínima deve ser %1!</source>
        <translation>¡Hay %1 etiquetas de trazabilidad leídas!
¡La cantidad mínima debe ser %1!</translation>
    </message>
    <message>
        <source>A tara da Gancheira foi fixada nos parâmetros com o valor atual de acordo com o produto informado!</source>
        <translation>¡La tara de la percha se fijó en los parámetros con el valor actual según el producto indicado!</translation>
    </message>
    <message>
        <source>A tara da Gancheira foi fixada nos parâmetros com o valor atual!</source>
        <translation>¡La tara de la percha se fijó en los parámetros con el valor actual!</translation>
    </message>
    <message>
        <source>A tara da Carretilha foi fixada nos parâmetros com o valor atual!</source>
        <translation>¡La tara de la roldana se fijó en los parámetros con el valor actual!</translation>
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
        <translation>. ¡Es necesario configurar el puerto de la báscula en Parámetros de Producción!!</translation>
    </message>
    <message>
        <source>. É necessário configurar o IP da Balança em Parâmetros de Produção!!</source>
        <translation>. ¡Es necesario configurar la IP de la báscula en Parámetros de Producción!!</translation>
    </message>
    <message>
        <source>. É necessário configurar a porta do Leitor em Parâmetros de Produção!!</source>
        <translation>. ¡Es necesario configurar el puerto del lector en Parámetros de Producción!!</translation>
    </message>
</context>
<context>
    <name>desossa::station::confirmacao</name>
    <message>
        <source>Produto não permitido!</source>
        <translation>¡Producto no permitido!</translation>
    </message>
    <message>
        <source>O lote de matéria prima %1 da Ordem de Produção %2 está relacionado à recepção [%3] e este produto não foi recepcionado!</source>
        <translation>¡El lote de materia prima %1 de la orden de producción %2 está relacionado con la recepción [%3] y este producto no fue recibido!</translation>
    </message>
    <message>
        <source>É Necessário abrir a pesagem! </source>
        <translation>¡Es necesario abrir el pesaje! </translation>
    </message>
    <message>
        <source>Operação não Permitida! Ordem de Produção já conclúida! </source>
        <translation>¡Operación no permitida! ¡Orden de producción ya concluida! </translation>
    </message>
    <message>
        <source>Operação não Permitida! Realize a leitura da etiqueta antes de realizar a pesagem! </source>
        <translation>¡Operación no permitida! ¡Lea la etiqueta antes de realizar el pesaje! </translation>
    </message>
    <message>
        <source>É necessário informar o codigo de barras de rastreabilidade para a forma entrada Leitor/Balança!</source>
        <translation>¡Es necesario indicar el código de barras de trazabilidad para la forma de entrada Lector/Báscula!</translation>
    </message>
    <message>
        <source>É necessário informar a forma entrada Leitor/Balança para ler uma etiqueta de terceiro com produto composto!</source>
        <translation>¡Es necesario indicar la forma de entrada Lector/Báscula para leer una etiqueta de terceros con producto compuesto!</translation>
    </message>
    <message>
        <source>É necessário informar o produto!</source>
        <translation>¡Es necesario indicar el producto!</translation>
    </message>
    <message>
        <source>Informe a &quot;Forma de Entrada&quot; para continuar !</source>
        <translation>¡Indique la &quot;Forma de entrada&quot; para continuar!</translation>
    </message>
    <message>
        <source>Data de Abate lido(%1) diferente da Matéria-Prima Informada na OP!</source>
        <translation>¡Fecha de Faena leída(%1) diferente de la Materia Prima Informada en la OP!</translation>
    </message>
    <message>
        <source>O produto %1 - %2</source>
        <translation>El producto %1 - %2</translation>
    </message>
    <message>
        <source> não pertence a família do Traseiro!. Verifique nos Parâmetros de Rendimento!!</source>
        <translation> ¡no pertenece a la familia del Trasero! ¡¡Verifique en los Parámetros de Rendimiento!!</translation>
    </message>
    <message>
        <source> não pertence a família da PA!. Verifique nos Parâmetros de Rendimento!!</source>
        <translation> ¡no pertenece a la familia del Costillar (PA)! ¡¡Verifique en los Parámetros de Rendimiento!!</translation>
    </message>
    <message>
        <source> não pertence a família do Dianteiro!. Verifique nos Parâmetros de Rendimento!!</source>
        <translation> ¡no pertenece a la familia del Delantero! ¡¡Verifique en los Parámetros de Rendimiento!!</translation>
    </message>
    <message>
        <source>Produto não permitido porque não pertence à Família %1!</source>
        <translation>¡Producto no permitido porque no pertenece a la Familia %1!</translation>
    </message>
    <message>
        <source> abaixo do peso mínimo </source>
        <translation> por debajo del peso mínimo </translation>
    </message>
    <message>
        <source> acima do peso máximo </source>
        <translation> por encima del peso máximo </translation>
    </message>
    <message>
        <source>Peso Inválido !!! </source>
        <translation>¡¡¡Peso Inválido!!! </translation>
    </message>
    <message>
        <source>A pesagem não foi gravada: a etiqueta impressa não vale e deve ser descartada!</source>
        <translation>El pesaje no fue grabado: ¡la etiqueta impresa no es válida y debe ser descartada!</translation>
    </message>
</context>
<context>
    <name>desossa::station::confirmacao::Gravacao</name>
    <message>
        <source>É necessário informar o Lote!!!</source>
        <translation>¡¡¡Es necesario informar el Lote!!!</translation>
    </message>
    <message>
        <source>Lote Inexistente ou não permitido para o usuário ou Espécie de Gado. Checar Cadastro de Lote!!!</source>
        <translation>Lote Inexistente o no permitido para el usuario o Especie de Ganado. ¡¡¡Revisar el Registro de Lote!!!</translation>
    </message>
    <message>
        <source>Operação não Permitida! Quantidade de peças esgotada! </source>
        <translation>¡Operación no Permitida! ¡Cantidad de piezas agotada! </translation>
    </message>
    <message>
        <source>Peso inválido! Cada peça precisa pesar pelo menos 0,001 kg.</source>
        <translation>¡Peso inválido! Cada pieza debe pesar al menos 0,001 kg.</translation>
    </message>
    <message>
        <source>Não foi possível saber se a pesagem foi gravada. Confira as pesagens antes de usar a etiqueta impressa!</source>
        <translation>No fue posible saber si el pesaje fue grabado. ¡Revise los pesajes antes de usar la etiqueta impresa!</translation>
    </message>
    <message>
        <source>Problemas ao confirmar processo. Processo cancelado!</source>
        <translation>Problemas al confirmar el proceso. ¡Proceso cancelado!</translation>
    </message>
    <message>
        <source>Valor da tara gancheira não pode ser menor que zero!</source>
        <translation>¡El valor de la tara de la percha no puede ser menor que cero!</translation>
    </message>
    <message>
        <source>Valor da tara carretilha não pode ser menor que zero!</source>
        <translation>¡El valor de la tara de la roldana no puede ser menor que cero!</translation>
    </message>
    <message>
        <source>Lote Informado não permitido para o usuário ou Espécie de Gado código %1. Checar Cadastro de permissões do Lote e Espécies de Gado!!!</source>
        <translation>Lote Informado no permitido para el usuario o Especie de Ganado código %1. ¡¡¡Revisar el Registro de permisos del Lote y Especies de Ganado!!!</translation>
    </message>
    <message>
        <source>Esta etiqueta ja foi expedida no sistema!!</source>
        <translation>¡¡Esta etiqueta ya fue expedida en el sistema!!</translation>
    </message>
</context>
<context>
    <name>desossa::station::quarteio</name>
    <message>
        <source>Valor da tara do produto não pode ser menor que zero! Verifique no cadastro do produto as embalagens cadastradas, embalagem individual e coletiva!</source>
        <translation>¡El valor de la tara del producto no puede ser menor que cero! ¡Verifique en el registro del producto los embalajes registrados, embalaje individual y colectivo!</translation>
    </message>
</context>
</TS>
