-- The data layer's own table: the stored queries (ADOX Procedures) of the database,
-- each a name and its Jet SQL text, run through the translator.
CREATE TABLE StoredQueries (
    Name TEXT(64) COLLATE NOCASE PRIMARY KEY NOT NULL,
    JetSql LONGTEXT NOT NULL
);
