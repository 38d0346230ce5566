#!/usr/bin/env python3
"""Checks a Kubernetes indexed job manifest of battleai shards offline: the
YAML parses, the fields a batch/v1 Job needs are there with the right types,
and the shard command agrees with the job (shard count = completions,
--threads = the CPU limit, every mount names a volume of the pod, outputs go
to a writable mount).

    check_job.py MANIFEST"""
import re
import sys

import yaml


def fail(message):
    print(f"{sys.argv[1]}: {message}", file=sys.stderr)
    sys.exit(1)


def need(node, key, kind, where):
    if not isinstance(node, dict) or key not in node:
        fail(f"{where}.{key} is missing")
    if not isinstance(node[key], kind):
        fail(f"{where}.{key} is not a {kind.__name__}")
    return node[key]


def cpus(quantity):
    """A CPU quantity ("2", 2, "500m") in CPUs."""
    text = str(quantity)
    return int(text[:-1]) / 1000 if text.endswith("m") else float(text)


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        job = yaml.safe_load(f)
    if need(job, "apiVersion", str, "") != "batch/v1":
        fail("apiVersion is not batch/v1")
    if need(job, "kind", str, "") != "Job":
        fail("kind is not Job")
    need(need(job, "metadata", dict, ""), "name", str, "metadata")
    spec = need(job, "spec", dict, "")
    if need(spec, "completionMode", str, "spec") != "Indexed":
        fail("spec.completionMode is not Indexed")
    completions = need(spec, "completions", int, "spec")
    parallelism = need(spec, "parallelism", int, "spec")
    if not 1 <= parallelism <= completions:
        fail("spec.parallelism is not between 1 and spec.completions")
    pod = need(need(spec, "template", dict, "spec"), "spec", dict, "spec.template")
    if need(pod, "restartPolicy", str, "spec.template.spec") not in ("Never", "OnFailure"):
        fail("a Job's restartPolicy must be Never or OnFailure")
    volumes = {need(v, "name", str, "volume") for v in need(pod, "volumes", list, "pod")}
    containers = need(pod, "containers", list, "spec.template.spec")
    if not containers:
        fail("no container")
    for c in containers:
        where = f"container {need(c, 'name', str, 'container')}"
        need(c, "image", str, where)
        command = need(c, "command", list, where)
        if not all(isinstance(a, str) for a in command):
            fail(f"{where}: command holds a value that is not a string")
        text = " ".join(command)
        limits = need(need(c, "resources", dict, where), "limits", dict, f"{where}.resources")
        mounts = {}
        for m in need(c, "volumeMounts", list, where):
            name = need(m, "name", str, f"{where}.volumeMounts")
            if name not in volumes:
                fail(f"{where}: mount {name} names no volume of the pod")
            mounts[need(m, "mountPath", str, f"{where}.volumeMounts")] = m.get("readOnly", False)
        shard = re.search(r"--shard \$\(\(JOB_COMPLETION_INDEX \+ 1\)\)/(\d+)", text)
        if not shard or int(shard.group(1)) != completions:
            fail(f"{where}: --shard is not JOB_COMPLETION_INDEX + 1 of {completions}")
        threads = re.search(r"--threads (\d+)", text)
        if not threads or int(threads.group(1)) != cpus(need(limits, "cpu", (str, int), where)):
            fail(f"{where}: --threads is not the container's CPU limit")
        out = re.search(r"--json (\S+)", text)
        if not out or not any(out.group(1).startswith(p.rstrip("/") + "/") and not ro
                              for p, ro in mounts.items()):
            fail(f"{where}: the --json output is not on a writable mount")


if __name__ == "__main__":
    main()
