#pragma once
// What a row editor may ask of the application form (or participant frame) whose table it edits.
// The application form and the frame implement it; an editor never reaches another open
// application, since it only knows the owner it was given (or the one that holds its grid).
#include "common/DescripcionDatos.h"
#include "subforms/UGridCopia.h"

#include <QString>

class TStringAlignGrid;
class QWidget;

// AmbitoProyecto() (of IAmbitoProyecto, which the row picker reads) is the text of the project
// scope field projambit.
class IPropietarioEditor : public IAmbitoProyecto {
public:
    QString projambit() const { return AmbitoProyecto(); }
    // The owner's table of that data entry ("act", "per", "rolActivitat", ...), or nullptr while it
    // has none: the application form answers with the tables it resolved and checked when its rules
    // installed (TAsasEditores), never by a name looked up at use.
    virtual TStringAlignGrid* Tabla(const TDescripcionTabla& datos) const = 0;
    // The texts of the project's start date, end date and duration fields.
    virtual QString dginiral() const = 0;
    virtual QString dgfinral() const = 0;
    virtual QString projdurada() const = 0;
    // True while the application is being opened.
    virtual bool Cargando() const = 0;
    // Back to the empty table, as the owner empties its tables.
    virtual void LimpiarGrid(TStringAlignGrid* grid) = 0;
};

// The nearest widget from `w` upwards (w included) that is an editor owner, or nullptr.
IPropietarioEditor* PropietarioDe(QWidget* w);
