"""The module mochila for pip: the package python/mochila, and its compiled
part built by the project's CMake (the target _mochila) for the interpreter
that runs pip."""

import glob
import os
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = os.path.dirname(os.path.abspath(__file__))


def version():
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as f:
        return re.search(r"project\(mochila VERSION ([0-9.]+)", f.read()).group(1)


class cmake_build(build_ext):
    def build_extension(self, ext):
        build = os.path.join(ROOT, "build", "pip")
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", str(min(8, os.cpu_count() or 1)))
        subprocess.check_call(["cmake", "-S", ROOT, "-B", build, "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                               "-DMOCHILA_TESTS=OFF", f"-DPython3_EXECUTABLE={sys.executable}"])
        subprocess.check_call(["cmake", "--build", build, "--target", "_mochila", "-j", jobs])
        built = glob.glob(os.path.join(build, "python", "mochila", "_mochila*.so"))
        target = self.get_ext_fullpath(ext.name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(built[0], target)


setup(
    version=version(),
    packages=["mochila"],
    package_dir={"": "python"},
    ext_modules=[Extension("mochila._mochila", sources=[])],
    cmdclass={"build_ext": cmake_build},
    options={"build": {"build_base": os.path.join("build", "setuptools")}},
)
