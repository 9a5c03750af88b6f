// Message-text library: the Catalan texts of the field-check messages, handed out by message id in
// the Windows-1252 code page. The texts are written byte by byte so that they are exact whatever the
// compiler's source and execution character sets; trailing blanks and doubled apostrophes belong to
// the texts. Callers replace the placeholders #fecha, #año, #añoa and #añob themselves.
#include <cstdint>

namespace {

struct Texto {
    int32_t id;
    const char* cp1252;
};

constexpr Texto kTextos[] = {
    {1001, "La cadena no \xE9s un nombre real v\xE0lid"},
    {1002, "La data no \xE9s v\xE0lida"},
    {2001, "El camp \xE9s obligatori"},
    {2002, "Ha d'introduir un nombre enter. Per exemple: 123"},
    {2003,
     "El tel\xE8"
     "fon s'ha d'introduir amb 9 d\xEDgits i sense espais intermedis"},
    {2004, "Ha d'introduir un CIF v\xE0lid"},
    {2005, "Ha d'introduir un NIF o NIE v\xE0lid           "},
    {2006, "Ha d'introduir un NIF o NIE o CIF v\xE0lid"},
    {2007, "La data ha de ser posterior a 01/01/1900"},
    {2008, "Ha de posar una data v\xE0lida (dd/mm/aaaa) o (dd-mm-aaaa). Per exemple: 10/01/2005"},
    {2009,
     "Ha de posar una adre\xE7"
     "a de correu v\xE0lida. Per exemple: nom@domini.cat"},
    {2010, "El codi postal s'ha d'introduir amb 5 d\xEDgits. Per exemple: 08080"},
    {2011, "El percentatge ha d'estar entre 0 i 100. Per exemple: 54,61"},
    {2012, "Ha d'introduir Un n\xFAmero real v\xE0lid. Per exemple: 123,25"},
    {2013,
     "Ha d'introduir una quantitat positiva en euros, sense separaci\xF3 de milers i usant la coma ',' del teclat alfab\xE8tic "
     "com a separador de decimals. Per exemple: 1234567,89"},
    {2014, "L'IAE ha de tenir almenys 3 d\xEDgits i ser major que zero"},
    {2015, "La data no pot ser posterior a #fecha"},
    {2016, "El fax s'ha d'introduir amb 9 d\xEDgits i sense espais intermedis"},
    {2017, "L'any ha de tenir 4 d\xEDgits. Per exemple 2005"},
    {2018, "L'any no pot ser posterior a #a\xF1o           "},
    {2019, "L'any ha de tenir 4 d\xEDgits. Per exemple 2005"},
    {2020, "Ha d'introduir un dia correcte"},
    {2021, "Ha d'introduir una quantitat positiva. Per exemple: 23"},
    {2022, "L'any ha d'estar compr\xE9s entre #a\xF1oa i #a\xF1ob"},
    {2023,
     "La data introdu\xEF"
     "da no \xE9s v\xE0lida"},
    {2024, "Ha d'introduir una quantitat positiva i com a m\xE0xim amb dos decimals. Per exemple: 12345,67"},
    {2025, "El n\xFAmero de compte corrent no \xE9s v\xE0lid"},
    {2026, "Ha d''introduir Un n\xFAmero de la seguretat social v\xE0lid"},
};

}  // namespace

// An id without a text gives the empty text. The pointer stays valid for the library's lifetime.
extern "C" __attribute__((visibility("default"))) const char* devuelvevalor_cat(int32_t id) {
    for (const Texto& t : kTextos)
        if (t.id == id) return t.cp1252;
    return "";
}
