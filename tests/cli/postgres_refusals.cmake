# What the command line refuses to do to a PostgreSQL database, refused before any
# connection (the server named does not exist): a message in Portuguese, no password in
# it, and the exit code of a wrong command line.
# Run as: cmake -DPAG12000=... -P this file.
set(uri "postgresql://usuario:segredo@127.0.0.1:1/pag")
foreach(case "seed;demo;${uri};--force|--force não apaga um banco PostgreSQL"
             "bench;server;--db;${uri}|--db aceita só um arquivo SQLite"
             "scenario;--pg;/tmp/um-arquivo.db;x.scn|--pg exige a URI de um servidor PostgreSQL")
  string(REPLACE "|" ";" parts "${case}")
  list(POP_BACK parts want)
  execute_process(COMMAND ${PAG12000} ${parts} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT rc EQUAL 2 OR NOT err MATCHES "${want}" OR err MATCHES "segredo")
    message(FATAL_ERROR "'${parts}' deveria recusar com '${want}': ${rc} ${err}")
  endif()
endforeach()
