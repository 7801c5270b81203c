// USB identity page through its real dialog: not built yet.
