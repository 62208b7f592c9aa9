"""A sample catalog service, for development and tests. It shares no code with the launcher, so each checks the other.

content.py is what it offers and folder.py reads that from a folder; server.py serves it, and faults.py spoils it.
"""
