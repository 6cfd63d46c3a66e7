-- Tables of the calendar server on SQLite. Days are 'YYYY-MM-DD' text, which sorts as dates do.
CREATE TABLE IF NOT EXISTS FERIOPER (
    CDOPERADOR varchar(12) NOT NULL,
    DTFERIOPER date NOT NULL,
    DSFERIOPER varchar(40),
    PRIMARY KEY (CDOPERADOR, DTFERIOPER)
) WITHOUT ROWID;

CREATE TABLE IF NOT EXISTS OPERADOR (
    CDOPERADOR varchar(12) PRIMARY KEY,
    NMOPERADOR varchar(40),
    IDOPERATIVO char(1)
);
