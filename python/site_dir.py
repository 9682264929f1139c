"""Prints where the package goes under an install prefix, for the interpreter
that runs this: its user site-packages when the prefix is its user base
(~/.local), its own site-packages when that lies under the prefix (Debian's
/usr/local/lib/python3.11/dist-packages under /usr/local), and otherwise
PREFIX/lib/pythonX.Y/site-packages, for PYTHONPATH.

    python3 site_dir.py PREFIX
"""

import os
import site
import sys
import sysconfig

prefix = os.path.abspath(sys.argv[1])
own = sysconfig.get_path("platlib")
if os.path.abspath(site.getuserbase()) == prefix:
    print(site.getusersitepackages())
elif own.startswith(prefix + os.sep):
    print(own)
else:
    print(sysconfig.get_path("platlib", "posix_prefix", vars={"base": prefix, "platbase": prefix}))
