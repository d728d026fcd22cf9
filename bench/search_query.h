// The observation-sheet search list's query over the application database, with a clause
// ("" or a blank and WHERE over the aliases a, b1, b2, c1, c2), for the direct side of the
// benchmarks that compare it with FOCGSearch. It formats the two stay dates into the texts
// a line shows, as FOCGSearch does after reading them as stored (which it does so that a
// date out of range lists empty): both sides do the same work.
#pragma once

#include <string>

namespace bench_support {

inline std::string SearchListQuery(const std::string& clause) {
    return "SELECT a.IdPacientFisa, a.CazID, a.NFO, Format(a.DataInternare,'dd/mm/yyyy hh:nn') "
           "AS DataInternare, c1.DenSectie & ' -- ' & b1.NumarSectie & ' -- ' & b1.CodSectie  "
           "As SectieInternare, Format(a.DataExternare,'dd/mm/yyyy hh:nn') AS DataExternare, "
           "c2.DenSectie & ' -- ' & b2.NumarSectie & ' -- ' & b2.CodSectie As SectieExternare, "
           "a.SelectieExport FROM Lista_Sectii AS c1 INNER JOIN (Lista_Sectii___Filtrat AS b1 "
           "INNER JOIN ((Lista_Sectii___Filtrat AS b2 INNER JOIN Pacient_Fisa AS a ON "
           "b2.IdSectie = a.IdSectieExternare) INNER JOIN Lista_Sectii AS c2 ON b2.CodSectie = "
           "c2.CodSectie) ON b1.IdSectie = a.IdSectieInternare) ON c1.CodSectie = b1.CodSectie " +
           clause + " ORDER By a.NFO";
}

}  // namespace bench_support
