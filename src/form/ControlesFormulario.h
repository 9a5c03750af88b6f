#pragma once
// The application form's structure as data: its page tree, the control table of each scroll box and
// the agency-code labels with their pages. TFZEMVO builds itself from these (UZEMVO.cpp); later
// pages add their rows to the tables here, never widgets by hand.
#include "framework/UTablaControles.h"

#include <span>

// One page or sub-page. Padre is the page control it sits in; Caja its scroll box ("" for a page
// that holds a nested page control, named in Paginas, or the participants page with its two panels).
struct TPaginaFormulario {
    const char* Pagina;
    const char* Titulo;
    const char* Padre;
    const char* Caja;
    bool PestanyaVisible;
    const char* Paginas = "";  // the nested page control this page holds
};

// The rows of one scroll box.
struct TTablaCaja {
    const char* Caja;
    std::span<const TFilaControl> Filas;
};

// An agency-code label (codTAVEK_S_<Numero>) and the scroll box of its page.
struct TEtiquetaCodigo {
    int Numero;
    const char* Caja;
};

// Pages in creation order; the main page control is AdvPageControl1.
std::span<const TPaginaFormulario> PaginasFormulario();
// The control tables, in creation order (several tables may share a scroll box).
std::span<const TTablaCaja> TablasFormulario();
std::span<const TEtiquetaCodigo> EtiquetasCodigo();

// The tables of each page (one file each).
std::span<const TFilaControl> ControlesPagina1();
std::span<const TFilaControl> ControlesPagina2();
std::span<const TFilaControl> ControlesDadesGenerals();
std::span<const TFilaControl> ControlesQuestionari();
std::span<const TFilaControl> ControlesIndicadores();
std::span<const TFilaControl> ControlesImpresion();
