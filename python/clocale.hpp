#pragma once

#include <locale.h>

// The C locale for this thread while it lives: the readers take "." as the
// decimal point, as curvoro (which never sets a locale) does, even when the
// Python program has set LC_NUMERIC to a locale with a decimal comma.
class clocalescope {
  public:
    clocalescope() : previous(uselocale(clocale())) {}
    ~clocalescope() { uselocale(previous); }
    clocalescope(const clocalescope&) = delete;
    clocalescope& operator=(const clocalescope&) = delete;

  private:
    static locale_t clocale()
    {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        return c;
    }

    locale_t previous;
};
