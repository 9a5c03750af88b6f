#pragma once
// The classification lists read once at start-up and kept for the whole run: activity-tax
// epigraphs, activity classification and technology codes. Only the classification-code pickers
// read them.
#include <QString>
#include <future>
#include <vector>

struct registro {
    QString codigo;
    QString descripcion;
};
using L_registros = std::vector<registro>;

// Each code and each description is stored with one blank appended.
extern L_registros ListaIAE;
extern L_registros ListaCNAE;
extern L_registros ListaCodisSIC;

// Code := the text before the first TAB, Descripcion := the text after it; a line without TAB gives
// an empty code and the whole line as description.
void DividirLinea(QString& Codigo, QString& Descripcion, const QString& Linea);

// Fills Lista from "Llistats/<Nombre>.bd", every line after the heading, the last one included.
// Throws EErrorListado (UListados.h) when the file is missing or cannot be deciphered; Lista is then
// left empty.
void CargarListado(L_registros& Lista, const QString& Nombre);

// Loads ListaIAE, ListaCNAE and ListaCodisSIC, in this order. Throws EErrorListado.
void CargarListadosInicio();

// The program's start: loads the start-up lists; when one cannot be read, shows the file error in an
// error box and returns false, and the program must end before any window is shown.
bool IniciarListados();

// The same load on a thread of its own, for a start that makes its main window meanwhile: the lists
// touch nothing else. Without a thread to spare it gives no load, and IniciarListados below loads
// them itself.
std::future<void> EmpezarListados();

// The end of that start: IniciarListados() once the load started by EmpezarListados has ended.
bool IniciarListados(std::future<void>& enCurso);
