#pragma once
// The moments at which a rules class joins the form it belongs to (installed once the controls
// exist, after an application opened, after a participant loaded into the frame, before the file is
// written, in the whole-application check), and the ordered list the form runs them from. The rules
// of the application form and those of its participant frame implement the one interface.
#include <cstddef>
#include <memory>
#include <vector>

// The moments at which a rules class joins the form; each does nothing unless the class needs it.
class IReglas {
public:
    virtual ~IReglas() = default;
    // Once the form's controls (and its frame's) are built: bindings, marks, tool-bar commands.
    virtual void Instalar() {}
    // A rule naming no existing control is a programming error: throws std::logic_error naming it.
    virtual void ExigirComponentes() const {}
    // After an application was opened and its participants listed.
    virtual void DespuesDeAbrir() {}
    // After a participant was loaded into the frame.
    virtual void AlCargarParticipante() {}
    // Before the application is written into its file.
    virtual void AntesDeGuardar() {}
    // During the whole-application check.
    virtual void Validar() {}
};

// The rules classes of a form in the order they are installed and run. The list owns those added
// to it and frees them in reverse order; the rules of an embedded frame stay the frame's, and the
// list only runs them, first, as they bind to the frame's controls before the form's rules do.
class TListaReglas {
public:
    template <class T>
    T& Anyadir(std::unique_ptr<T> reglas) {
        T& r = *reglas;
        FOrden.push_back(&r);
        FPropias.push_back(std::move(reglas));
        return r;
    }
    void AnyadirDeFrame(IReglas& reglas) { FOrden.insert(FOrden.begin() + FDeFrames++, &reglas); }
    // Runs the moment on every rules class, in order; then, for Instalar, checks that each found
    // every control it names.
    void Ejecutar(void (IReglas::*momento)()) {
        for (IReglas* r : FOrden) (r->*momento)();
        if (momento == &IReglas::Instalar)
            for (const IReglas* r : FOrden) r->ExigirComponentes();
    }
    ~TListaReglas() {
        while (!FPropias.empty()) FPropias.pop_back();
    }

private:
    std::vector<IReglas*> FOrden;
    std::vector<std::unique_ptr<IReglas>> FPropias;
    std::ptrdiff_t FDeFrames = 0;
};
